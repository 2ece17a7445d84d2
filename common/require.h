// A precondition check that stays in every build: a broken caller stops the process with the
// expression, file, line and function, as assert does, instead of reading through a null pointer.
#pragma once

[[noreturn]] void RequireFailed(const char* expression, const char* file, int line,
                                const char* function);

#define VN_REQUIRE(expr) \
  ((expr) ? static_cast<void>(0) : RequireFailed(#expr, __FILE__, __LINE__, __func__))
