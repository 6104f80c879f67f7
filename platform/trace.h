#pragma once
// A quiet channel for failures the program ignores on purpose (a best-effort clean-up, a cache
// that could not be refreshed). Nothing is written unless TYPESTOW_DEBUG is set in the environment;
// then each line goes to standard error as "typestow: WHERE: WHAT".
#include <string_view>

namespace platform {

bool TraceEnabled();
void Trace(std::string_view where, std::string_view what);

} // namespace platform
