// SPDX-License-Identifier: MIT
// The program's terminate handler, in place of libstdc++'s verbose one:
// that one prints the uncaught exception's demangled type, which no user of
// a GUI program reads, and brings the whole C++ demangler and a printf
// (some 60 KB) into a statically linked program. Defined here, it is the
// one the linker takes, and the library's never comes in.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
