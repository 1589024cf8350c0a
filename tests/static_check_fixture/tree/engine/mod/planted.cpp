// Planted statics for the static-state check: each mutable one is named "bad*", each constant or
// non-static "ok*"; the check must report exactly the bad ones (and the allowed one not at all).
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace mod {
namespace {
int badCounter = 0;
std::atomic<bool> badFlag{false};
const char* badPointer = "text";  // the pointer itself can be re-pointed
const char* const okPointer = "text";
constexpr int okLimit = 4;
const std::string okName = "name";
std::function<int()> badHook = [] {
  static int badInLambda = 0;
  return ++badInLambda;
};
int allowedLibraryInit = 0;
struct OkType {
  int okMember = 0;
  static int badMember;
  static constexpr int okMemberConstant = 2;
  static int OkFunction() { return 1; }
};
}  // namespace

static std::vector<int> badStaticGlobal;
int OkFunction(int okArgument);

template <class T>
std::vector<T*>& OkTemplate() {
  static std::vector<T*> badList;
  return badList;
}

int OkBody(int n) {
  static const int okLocalConstant = 3;
  static int badLocal(7);
  int okLocal = n;
  for (int okI = 0; okI < n; ++okI) okLocal += okI;
  auto okLambda = [&] {
    static std::string badLambdaLocal;
    return badLambdaLocal.size();
  };
  if (okLocal > okLocalConstant) {
    static thread_local int badThreadLocal = 0;
    ++badThreadLocal;
  }
  return okLocal + badLocal + int(okLambda());
}
}  // namespace mod
