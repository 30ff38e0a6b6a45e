// What a page asks for that the engine cannot give it: a picture or a style
// sheet that cannot be loaded, a CSS property or value that the engine does
// not support. The page goes on without it, as in a browser, and the game's
// author hears of it on standard error, once for each problem: always in
// kestro-run, and in the player when KESTRO_DEBUG=1 is in its environment.
#pragma once

#include <string>

namespace dom {

// Reports the problem unless reports are off or it was reported already.
void report_page_problem(const std::string& text);

// Reports from now on, whatever the environment says (kestro-run).
void report_page_problems_always();

}  // namespace dom
