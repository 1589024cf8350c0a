#pragma once
// private to the lowest library
