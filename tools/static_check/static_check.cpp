// static_check ROOT ALLOWED: no engine module keeps mutable state in a static. Every file under
// ROOT/engine is read, and each variable with static storage that is not a constant is reported:
//
//   * at namespace scope (named or anonymous namespace, with or without `static`);
//   * a `static` or `thread_local` local of a function (lambdas included);
//   * a `static` data member of a class.
//
// A constant is `constexpr`, or `const` on the object itself (`const char*` points at constants
// but is itself mutable; `const char* const` is not). What an engine keeps of one engine belongs
// in the engine (Engine::ModuleState); what is left is one of the few things a process really has
// once (a library's global init, the current engine, a cache of immutable data), and each of
// those is named in ALLOWED, one a line:
//
//   FILE NAME REASON...          FILE relative to ROOT, NAME the variable (both fnmatch patterns)
//
// A line that matches nothing is reported as stale, so the list only shrinks. Prints each finding
// as FILE:LINE and exits 1 when there is any. The reader is a small tokenizer, not a compiler:
// comments, literals and preprocessor lines are skipped, and braces are classified by what comes
// before them (namespace, class, function body, initializer).
#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Token {
  std::string text;
  int line;
};

// Identifiers, numbers and single punctuation characters ("::" and "->" kept whole); comments,
// string and character literals and preprocessor lines dropped (a literal becomes "\"").
std::vector<Token> Tokenize(const std::string& src) {
  std::vector<Token> out;
  int line = 1;
  bool lineStart = true;
  for (size_t i = 0; i < src.size();) {
    char c = src[i];
    if (c == '\n') { ++line; lineStart = true; ++i; continue; }
    if (std::isspace(static_cast<unsigned char>(c))) { ++i; continue; }
    if (lineStart && c == '#') {  // preprocessor line, with its continuations
      while (i < src.size() && src[i] != '\n') {
        if (src[i] == '\\' && i + 1 < src.size() && src[i + 1] == '\n') { ++line; ++i; }
        ++i;
      }
      continue;
    }
    lineStart = false;
    if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
      while (i < src.size() && src[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
      i += 2;
      while (i + 1 < src.size() && !(src[i] == '*' && src[i + 1] == '/')) { if (src[i] == '\n') ++line; ++i; }
      i += 2;
      continue;
    }
    if (c == 'R' && i + 1 < src.size() && src[i + 1] == '"') {  // raw string R"delim( ... )delim"
      size_t open = src.find('(', i);
      if (open == std::string::npos) break;
      std::string close(1, ')');
      close.append(src, i + 2, open - (i + 2));
      close.push_back('"');
      size_t end = src.find(close, open);
      for (size_t k = i; k < end && k < src.size(); ++k) line += src[k] == '\n';
      i = end == std::string::npos ? src.size() : end + close.size();
      out.push_back({"\"", line});
      continue;
    }
    if (c == '"' || c == '\'') {
      size_t k = i + 1;
      while (k < src.size() && src[k] != c) k += src[k] == '\\' ? 2 : 1;
      i = k + 1;
      out.push_back({"\"", line});
      continue;
    }
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      size_t k = i;
      while (k < src.size() && (std::isalnum(static_cast<unsigned char>(src[k])) || src[k] == '_')) ++k;
      out.push_back({src.substr(i, k - i), line});
      i = k;
      continue;
    }
    if ((c == ':' || c == '-') && i + 1 < src.size() && src[i + 1] == (c == ':' ? ':' : '>')) {
      out.push_back({src.substr(i, 2), line});
      i += 2;
      continue;
    }
    out.push_back({std::string(1, c), line});
    ++i;
  }
  return out;
}

enum class Scope { Namespace, Class, Code, Init };

bool IsIdent(const std::string& t) { return !t.empty() && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_'); }
bool Has(const std::vector<Token>& s, const char* word) {
  for (const Token& t : s) if (t.text == word) return true;
  return false;
}

struct Finding {
  std::string file;
  int line;
  std::string name;
  std::string what;
};

class Reader {
 public:
  Reader(std::string file, std::vector<Token> tokens) : file_(std::move(file)), toks_(std::move(tokens)) {}

  void Run(std::vector<Finding>* out) {
    out_ = out;
    struct Frame {
      Scope scope;
      std::vector<Token> head;  // the statement that opened it
      int parens;
    };
    std::vector<Frame> frames{{Scope::Namespace, {}, 0}};
    std::vector<Token> stmt;  // tokens of the statement so far, in the current scope
    int parens = 0;           // '(' and '[' open in it (a for-loop's ';' is not a statement end)
    for (size_t i = 0; i < toks_.size(); ++i) {
      const Token& t = toks_[i];
      Scope here = frames.back().scope;
      if (t.text == "(" || t.text == "[") ++parens;
      if (t.text == ")" || t.text == "]") --parens;
      if (t.text == "{") {
        Scope next = Classify(here, stmt);
        if (next == Scope::Init) {
          // An initializer belongs to its statement: taken whole, lambdas in it read as code.
          size_t end = SkipInit(i);
          for (size_t k = i; k <= end && k < toks_.size(); ++k) stmt.push_back(toks_[k]);
          i = end;
          continue;
        }
        if (here != Scope::Code && next == Scope::Code) Declare(here, stmt, /*beforeBody=*/true);
        frames.push_back({next, stmt, parens});
        stmt.clear();
        parens = 0;
        continue;
      }
      if (t.text == "}") {
        if (frames.size() == 1) continue;
        Frame closed = frames.back();
        frames.pop_back();
        parens = closed.parens;
        // A class body goes on to its ';' (`struct S {...} s;`), as does the statement a lambda
        // body sits in; a function body, block or namespace ends its statement.
        if (closed.scope == Scope::Class || (frames.back().scope == Scope::Code && InExpression(closed.head, closed.parens)))
          stmt = closed.head;
        else
          stmt.clear();
        continue;
      }
      if (t.text == ";" && parens <= 0) {
        Declare(here, stmt, false);
        stmt.clear();
        parens = 0;
        continue;
      }
      if (t.text == ":" && here == Scope::Class && stmt.size() == 1 &&
          (stmt[0].text == "public" || stmt[0].text == "private" || stmt[0].text == "protected")) {
        stmt.clear();
        continue;
      }
      stmt.push_back(t);
    }
  }

 private:
  // What the brace opened after `stmt` (in scope `here`) is.
  Scope Classify(Scope here, const std::vector<Token>& stmt) const {
    std::string prev = stmt.empty() ? "" : stmt.back().text;
    if (Has(stmt, "namespace") || (stmt.size() >= 2 && stmt[0].text == "extern" && stmt[1].text == "\""))
      return Scope::Namespace;
    bool body = prev == ")" || prev == "]" || prev == "mutable" || prev == "const" || prev == "noexcept" ||
                prev == "override" || prev == "final" || prev == "}" || prev == "try" || prev == "else" ||
                prev == "do" || (Has(stmt, "->") && prev != "=");
    bool classHead = false;  // not counting `template <class T>`
    int angle = 0;
    for (size_t k = 0; k < stmt.size(); ++k) {
      const std::string& w = stmt[k].text;
      if (w == "template" && k + 1 < stmt.size() && stmt[k + 1].text == "<") {
        angle = 0;
        for (++k; k < stmt.size(); ++k) {
          if (stmt[k].text == "<") ++angle;
          if (stmt[k].text == ">" && --angle == 0) break;
        }
        continue;
      }
      if (w == "class" || w == "struct" || w == "union" || w == "enum") classHead = true;
    }
    bool assigns = Has(stmt, "=");
    if (here == Scope::Code) {
      if (classHead && !assigns && prev != ")") return Scope::Class;
      if (body || stmt.empty()) return Scope::Code;
      if (prev == "=" || prev == "," || prev == "(" || prev == "return" || (IsIdent(prev) && !Keyword(prev)))
        return Scope::Init;
      return Scope::Code;
    }
    if (classHead && !assigns) return Scope::Class;
    if (body && !assigns) return Scope::Code;
    if (assigns || prev == "," || prev == "(" || (IsIdent(prev) && !Has(stmt, "(") && !Has(stmt, "->")))
      return Scope::Init;
    return Scope::Code;
  }

  static bool Keyword(const std::string& t) {
    static const std::set<std::string> kw = {"else", "do", "try", "case", "default"};
    return kw.count(t) != 0;
  }

  // True when a code block opened after `head` is a lambda inside an expression (an argument, an
  // initializer), not the body of a control statement.
  static bool InExpression(const std::vector<Token>& head, int parens) {
    if (head.empty()) return false;
    static const std::set<std::string> control = {"if", "for", "while", "switch", "else", "do", "try", "catch"};
    if (control.count(head[0].text)) return false;
    return parens > 0 || Has(head, "=") || Has(head, "return");
  }

  static bool OpensBody(const std::string& prev) { return prev == ")" || prev == "]" || prev == "mutable"; }

  // The token index of the '}' closing the initializer opened at `open`; lambda bodies inside
  // it are read as code.
  size_t SkipInit(size_t open) {
    int depth = 0;
    for (size_t k = open; k < toks_.size(); ++k) {
      const std::string& t = toks_[k].text;
      if (t == "{") {
        if (k > 0 && OpensBody(toks_[k - 1].text)) {
          k = ReadBody(k);
          if (depth == 0) return k;
          continue;
        }
        ++depth;
      } else if (t == "}") {
        if (--depth == 0) return k;
      }
    }
    return toks_.size() - 1;
  }

  // Reads a lambda body opened at `open` as code; returns the index of its closing '}'.
  size_t ReadBody(size_t open) {
    int depth = 0;
    std::vector<Token> stmt;
    for (size_t k = open; k < toks_.size(); ++k) {
      const Token& t = toks_[k];
      if (t.text == "{") { ++depth; stmt.clear(); continue; }
      if (t.text == "}") { if (--depth == 0) return k; stmt.clear(); continue; }
      if (t.text == ";") { Declare(Scope::Code, stmt, false); stmt.clear(); continue; }
      stmt.push_back(t);
    }
    return toks_.size() - 1;
  }

  // Looks at one finished statement (or the head of a function body) for a variable with static
  // storage that is not a constant.
  void Declare(Scope scope, std::vector<Token> s, bool beforeBody) {
    if (s.empty()) return;
    // Leading attributes and template heads.
    while (!s.empty() && s[0].text == "[" && s.size() > 1 && s[1].text == "[") {
      size_t k = 2;
      while (k < s.size() && s[k].text != "]") ++k;
      s.erase(s.begin(), s.begin() + std::min(s.size(), k + 2));
    }
    if (s.empty()) return;
    const std::string& first = s[0].text;
    static const std::set<std::string> skip = {"using", "typedef", "namespace", "template", "friend", "static_assert",
                                               "return", "extern", "class", "struct", "union", "enum", "goto",
                                               "break", "continue", "case", "default", "public", "private",
                                               "protected", "if", "for", "while", "switch", "delete", "throw",
                                               "co_return", "co_await", "co_yield", "operator"};
    bool isStatic = Has(s, "static") || Has(s, "thread_local");
    if (scope == Scope::Code || scope == Scope::Class) {
      if (!isStatic) return;
      if (first != "static" && first != "thread_local" && first != "inline" && first != "constexpr" &&
          first != "const")
        return;
    } else if (scope == Scope::Namespace) {
      if (skip.count(first) || beforeBody) return;
    } else {
      return;
    }
    // The declarator: the tokens up to '=', '{', ';' or a '(' that opens a parameter list.
    size_t end = s.size();
    int angle = 0;
    for (size_t k = 0; k < s.size(); ++k) {
      const std::string& t = s[k].text;
      if (t == "<") ++angle;
      if (t == ">") --angle;
      if (angle > 0) continue;
      if (t == "=" || t == "{" || t == "[") { end = k; break; }
      if (t == "(") {
        // Inside a function a static with '(' is a variable given its value directly (a local
        // function cannot be declared static); elsewhere it is a function.
        if (scope == Scope::Code && k > 0 && IsIdent(s[k - 1].text)) { end = k; break; }
        return;
      }
    }
    if (beforeBody) return;
    if (end == 0) return;
    std::string name;
    for (size_t k = end; k-- > 0;)
      if (IsIdent(s[k].text)) { name = s[k].text; break; }
    if (name.empty() || name == "static" || name == "const") return;
    // Constant: constexpr anywhere in the declarator, or const after the last '*' or '&'.
    bool constant = false;
    int lastPtr = -1, lastConst = -1;
    for (size_t k = 0; k < end; ++k) {
      const std::string& t = s[k].text;
      if (t == "constexpr") constant = true;
      if (t == "*") lastPtr = int(k);
      if (t == "const") lastConst = int(k);
    }
    if (lastConst > lastPtr) constant = true;
    if (constant) return;
    const char* what = scope == Scope::Namespace ? "namespace-scope variable"
                       : scope == Scope::Class   ? "static data member"
                                                 : "function-scope static";
    out_->push_back({file_, s[0].line, name, what});
  }

  std::string file_;
  std::vector<Token> toks_;
  std::vector<Finding>* out_ = nullptr;
};

struct Allowed {
  std::string pattern, name, reason;
  bool used = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: static_check ROOT ALLOWED\n");
    return 2;
  }
  fs::path root = argv[1];
  std::vector<Allowed> allowed;
  {
    std::ifstream in(argv[2]);
    if (!in) {
      std::fprintf(stderr, "static_check: cannot read %s\n", argv[2]);
      return 2;
    }
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream ls(line);
      Allowed a;
      ls >> a.pattern >> a.name;
      std::getline(ls, a.reason);
      if (a.name.empty()) continue;
      allowed.push_back(a);
    }
  }
  std::vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(root / "engine")) {
    std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".inl")) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<Finding> findings;
  for (const fs::path& p : files) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    Reader(fs::relative(p, root).string(), Tokenize(ss.str())).Run(&findings);
  }
  int bad = 0;
  for (const Finding& f : findings) {
    bool ok = false;
    for (Allowed& a : allowed)
      if (fnmatch(a.name.c_str(), f.name.c_str(), 0) == 0 && fnmatch(a.pattern.c_str(), f.file.c_str(), 0) == 0)
        ok = a.used = true;
    if (ok) continue;
    std::printf("%s:%d: mutable %s '%s': keep it in the engine (Engine::ModuleState), make it a constant, "
                "or name it with its reason in the allowed list\n",
                f.file.c_str(), f.line, f.what.c_str(), f.name.c_str());
    ++bad;
  }
  for (const Allowed& a : allowed)
    if (!a.used) {
      std::printf("stale: \"%s %s\" in the allowed list matches nothing; take it off the list\n", a.pattern.c_str(),
                  a.name.c_str());
      ++bad;
    }
  std::printf("static_check: %zu files, %zu statics on the allowed list, %d problem(s)\n", files.size(),
              allowed.size(), bad);
  return bad ? 1 : 0;
}
