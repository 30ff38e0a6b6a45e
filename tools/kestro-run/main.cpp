// kestro-run: the player on the headless backend, driven by a walkthrough.
//
//   kestro-run [--screen WxH] [--walkthrough FILE] [--shots DIR]
//              [--limit-ms N] [--trace] GAME_DIR [ARG...]
//   kestro-run --help | --version
//
// It plays GAME_DIR/script.lua as if the player's executable were
// GAME_DIR/kestro, the ARGs becoming arguments[2] onwards, and exits with the
// player's exit status once the main window is destroyed.
//
// The walkthrough's steps run one at a time whenever the game waits in a
// message loop with nothing left to do, so each step sees the effects of the
// one before it. While steps remain the virtual clock moves only through
// `wait` (and the game's own sleep); after the last step it runs on from
// timer to timer. When nothing can happen any more, or the clock would pass
// the limit, the main window is closed as Alt+F4 closes it. A step that
// fails ends the run with status 3.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "document/page_problems.h"
#include "headless/headless.h"
#include "htmlayout.h"
#include "interact/rendered_text.h"
#include "script/trace.h"
#include "shell/app.h"
#include "walkthrough.h"

namespace {

constexpr int kUsageStatus = 64;
constexpr int kStepFailedStatus = 3;

struct RunOptions {
  int screenWidth = 1920;
  int screenHeight = 1080;
  std::string walkthrough;
  std::string shots;  // absolute: the game changes the current folder
  uint64_t limitMs = 600000;
  bool trace = false;
  std::string gameDir;
  std::vector<std::string> args;
};

const char* const kUsageLine = "usage: kestro-run [OPTION...] GAME_DIR [ARG...]\n";

void print_help() {
  std::printf(
      "%s"
      "Plays GAME_DIR/script.lua on a virtual screen with a virtual clock, as if a link\n"
      "to the player lay in GAME_DIR, and prints the page's text after each step of a\n"
      "walkthrough and when play ends. The ARGs reach the script in `arguments`.\n"
      "\n"
      "Options, all before GAME_DIR:\n"
      "  --walkthrough FILE  play the steps of FILE, one a line ('#' starts a comment)\n"
      "  --shots DIR         the folder that shot steps write their images into\n"
      "  --screen WxH        the virtual screen's size (1920x1080)\n"
      "  --limit-ms N        close the main window once the clock passes N ms (600000)\n"
      "  --trace             print each event, element and tick the script is handed,\n"
      "                      and each message popup\n"
      "  --help              print this and end\n"
      "  --version           print the version and end\n"
      "\n"
      "Walkthrough steps:\n"
      "%s"
      "\n"
      "Exit status: 0 the game's window closed; 1 the script stopped on an error;\n"
      "2 the player could not start or script.lua could not be loaded; 3 a walkthrough\n"
      "step failed; 64 the command line was wrong; 217 the page engine failed on an\n"
      "element the game asked about. Pictures and style sheets that cannot be loaded\n"
      "and CSS the engine does not support are reported on standard error.\n"
      "See kestro-run(6).\n",
      kUsageLine, walkthrough_step_help().c_str());
}

[[noreturn]] void usage(const std::string& problem) {
  std::fprintf(stderr, "kestro-run: %s\n%s", problem.c_str(), kUsageLine);
  std::exit(kUsageStatus);
}

bool parse_number(const std::string& s, uint64_t& value) {
  if (s.empty() || s.size() > 12 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoull(s);
  return true;
}

// An existing folder as an absolute path, without a final "/"; nothing
// when there is no such folder.
std::optional<std::string> absolute_folder(const std::string& name) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::absolute(name, ec).lexically_normal();
  if (ec || !std::filesystem::is_directory(dir)) return std::nullopt;
  std::string path = dir.string();
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Options come before the game folder; every word after it is the game's.
RunOptions parse_options(int argc, char** argv) {
  RunOptions options;
  int i = 1;
  for (; i < argc; i++) {
    std::string arg = argv[i];
    if (arg.size() < 2 || arg[0] != '-') break;
    if (arg == "--help") {
      print_help();
      std::exit(0);
    } else if (arg == "--version") {
      std::printf("kestro-run %s\n", KESTRO_VERSION);
      std::exit(0);
    } else if (arg == "--trace") {
      options.trace = true;
      continue;
    } else if (arg != "--screen" && arg != "--walkthrough" && arg != "--shots" && arg != "--limit-ms") {
      usage("unknown option " + arg + "; kestro-run --help lists the options");
    }
    if (i + 1 >= argc) usage(arg + " needs a value");
    std::string value = argv[++i];
    if (arg == "--screen") {
      uint64_t w = 0, h = 0;
      size_t x = value.find('x');
      if (x == std::string::npos || !parse_number(value.substr(0, x), w) || !parse_number(value.substr(x + 1), h) ||
          w == 0 || h == 0 || w > 32767 || h > 32767)
        usage("--screen takes WIDTHxHEIGHT, for example 1366x768");
      options.screenWidth = int(w);
      options.screenHeight = int(h);
    } else if (arg == "--walkthrough") {
      options.walkthrough = value;
    } else if (arg == "--shots") {
      std::optional<std::string> shots = absolute_folder(value);
      if (!shots) usage("no folder " + value + " for --shots");
      options.shots = *shots;
    } else if (arg == "--limit-ms") {
      if (!parse_number(value, options.limitMs)) usage("--limit-ms takes a number of milliseconds");
    }
  }
  if (i >= argc) usage("no game folder given");
  std::optional<std::string> dir = absolute_folder(argv[i]);
  if (!dir) usage(std::string("no game folder ") + argv[i]);
  options.gameDir = *dir;
  for (i++; i < argc; i++) options.args.push_back(argv[i]);
  return options;
}

// ---------------------------------------------------------------- playing

struct Player {
  std::vector<Step> steps;
  size_t next = 0;                  // the step to run at the next idle moment
  const Step* reportDue = nullptr;  // a step whose page is still to be printed
  bool waiting = false;             // the current step is a wait in progress
  uint64_t waitUntil = 0;
  uint64_t limitMs = 0;
  size_t dialogsShown = 0;
  size_t boxesShown = 0;
  std::string shots;  // the folder of shot images
};

Player player;

// The window that steps act on: the newest message popup while one is
// open (closing a popup nested in another makes the main window active, but
// the player goes on with the popup that is still open), otherwise the
// foreground window.
HWND step_window() {
  HWND target = GetForegroundWindow();
  HWND main = appWindowState.mainWindow;
  for (const win::headless::WindowInfo& w : win::headless::windows()) {
    if (main != 0 && w.owner == main && w.visible) target = w.hwnd;
  }
  return target;
}

// Keys go to the focus window: the player turns to the step's window first.
void focus_step_window() {
  HWND target = step_window();
  if (target != 0 && GetForegroundWindow() != target) SetForegroundWindow(target);
}

// The step window's page text as a reader sees it: what the page hides,
// such as the head's style sheets and scripts, is not in it, and an expect
// step must not find it there.
std::string page_text() {
  HELEMENT root = 0;
  if (HTMLayoutGetRootElement(step_window(), &root) != HLDOM_OK || root == 0) return "";
  return interact::rendered_text(root);
}

void print_step_report(const Step& step) {
  std::printf("--- line %d: %s\n%s\n", step.line, step.text.c_str(), page_text().c_str());
  std::fflush(stdout);
}

[[noreturn]] void fail_step(const Step& step, const std::string& why) {
  std::fflush(stdout);
  std::fprintf(stderr, "kestro-run: walkthrough line %d: %s: %s\n", step.line, step.text.c_str(), why.c_str());
  std::exit(kStepFailedStatus);
}

// Dialogs and message boxes are printed as they open, with what the game
// asked them to show.
void print_new_dialogs() {
  const auto& dialogs = win::headless::file_dialogs();
  for (; player.dialogsShown < dialogs.size(); player.dialogsShown++) {
    const auto& d = dialogs[player.dialogsShown];
    std::printf("--- file dialog: %s, title \"%s\", filters", d.save ? "save" : "open", d.title.c_str());
    for (const auto& [description, pattern] : d.filters) std::printf(" [%s|%s]", description.c_str(), pattern.c_str());
    std::printf("\n");
  }
  const auto& boxes = win::headless::message_boxes();
  for (; player.boxesShown < boxes.size(); player.boxesShown++) {
    const auto& b = boxes[player.boxesShown];
    std::printf("--- message box: \"%s\", caption \"%s\"\n", b.text.c_str(), b.caption.c_str());
  }
  std::fflush(stdout);
}

// As Alt+F4 closes it: the key itself when the main window has the focus,
// otherwise the WM_CLOSE that the key would send.
void close_main_window() {
  HWND main = appWindowState.mainWindow;
  if (main == 0 || !IsWindow(main)) return;
  if (GetFocus() == main)
    win::headless::alt_f4();
  else
    PostMessageA(main, WM_CLOSE, 0, 0);
}

// The end of play: the last page, for whoever watches, and the main window
// closed.
void end_play(const char* why) {
  if (!IsWindow(appWindowState.mainWindow)) return;
  std::printf("--- %s: closing the main window\n%s\n", why, page_text().c_str());
  std::fflush(stdout);
  close_main_window();
}

void press_key(const KeyChord& key) {
  if (key.alt && key.vk == VK_F4 && !key.shift && !key.ctrl) {
    win::headless::alt_f4();
    return;
  }
  if (key.ctrl) win::headless::key_down(VK_CONTROL);
  if (key.shift) win::headless::key_down(VK_SHIFT);
  if (key.alt) win::headless::key_down(VK_MENU);
  win::headless::key_press(key.vk, key.typed);
  if (key.alt) win::headless::key_up(VK_MENU);
  if (key.shift) win::headless::key_up(VK_SHIFT);
  if (key.ctrl) win::headless::key_up(VK_CONTROL);
}

void answer_dialog(const Step& step, std::optional<std::string> answer) {
  if (step.kind != StepKind::CancelDialog && win::headless::is_file_dialog_open()) {
    bool save = win::headless::file_dialogs().back().save;
    if (save != (step.kind == StepKind::AnswerSave))
      fail_step(step, std::string("the open dialog is a ") + (save ? "save" : "open") + " dialog");
  }
  win::headless::answer_file_dialog(std::move(answer));
}

// ---------------------------------------------------------------- click and shot

BOOL take_first_match(HELEMENT he, LPVOID param) {
  HELEMENT* found = static_cast<HELEMENT*>(param);
  if (*found == 0) *found = he;
  return FALSE;
}

HELEMENT first_match(HELEMENT under, const char* selector) {
  HELEMENT found = 0;
  HTMLayoutSelectElements(under, selector, take_first_match, &found);
  return found;
}

// The element's own text is its text content, so that a click finds a
// button by the label its value gives it, and a hidden element is found
// and then refused as not visible.
bool element_holds_text(HELEMENT he, const std::string& text) {
  LPCSTR inner = nullptr;
  return HTMLayoutGetElementInnerText(he, &inner) == HLDOM_OK && inner != nullptr && holds_text(inner, text);
}

struct ChildHolding {
  const std::string* text;
  HELEMENT found;
};

BOOL take_child_holding(HELEMENT he, LPVOID param) {
  ChildHolding* search = static_cast<ChildHolding*>(param);
  if (search->found == 0 && element_holds_text(he, *search->text)) search->found = he;
  return FALSE;
}

// The first element whose own text holds the text: from the root down, the
// first child that holds it, as deep as it goes.
HELEMENT element_holding(HELEMENT root, const std::string& text) {
  if (!element_holds_text(root, text)) return 0;
  HELEMENT he = root;
  for (;;) {
    ChildHolding search{&text, 0};
    HTMLayoutSelectElements(he, ":root > *", take_child_holding, &search);
    if (search.found == 0) return he;
    he = search.found;
  }
}

RECT intersection(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The element's view (client coordinates) when it has content to scroll:
// a scroller shows what it holds only there, off its scrollbars. An
// element that does not scroll answers its content box as its view and
// that box's size as its content size, which rounding may set a pixel apart.
std::optional<RECT> scrolled_view(HELEMENT he) {
  POINT position{};
  RECT view{};
  SIZE content{};
  HTMLayoutGetScrollInfo(he, &position, &view, &content);
  if (content.cx > view.right - view.left + 1 || content.cy > view.bottom - view.top + 1) return view;
  return std::nullopt;
}

struct ElementSearch {
  HELEMENT wanted;
  bool found;
};

BOOL note_wanted(HELEMENT he, LPVOID param) {
  ElementSearch* search = static_cast<ElementSearch*>(param);
  search->found |= he == search->wanted;
  return FALSE;
}

// Whether the target is he or lies inside it.
bool holds_element(HELEMENT he, HELEMENT target) {
  ElementSearch search{target, he == target};
  if (!search.found) HTMLayoutSelectElements(he, "*", note_wanted, &search);
  return search.found;
}

struct ClickArea {
  HELEMENT target;
  RECT visible;  // client coordinates
};

// Cuts the area down to the view of an element that scrolls the target.
BOOL clip_to_scroller(HELEMENT he, LPVOID param) {
  ClickArea* area = static_cast<ClickArea*>(param);
  if (auto view = scrolled_view(he); view && holds_element(he, area->target))
    area->visible = intersection(area->visible, *view);
  return FALSE;
}

// The part of the target's border box that the window's view and the
// views of the elements that scroll it show, so never a scrollbar, which
// would take the pointer.
RECT visible_area(const Step& step) {
  HWND window = step_window();
  HELEMENT root = 0;
  HTMLayoutGetRootElement(window, &root);
  HELEMENT target = step.quoted ? element_holding(root, step.argument) : first_match(root, step.argument.c_str());
  if (target == 0) fail_step(step, "no element matches");
  RECT box{}, view{};
  HTMLayoutGetElementLocation(target, &box, VIEW_RELATIVE | BORDER_BOX);
  POINT position{};
  SIZE content{};
  HTMLayoutGetScrollInfo(root, &position, &view, &content);
  ClickArea area{target, intersection(box, view)};
  HTMLayoutSelectElements(root, "*", clip_to_scroller, &area);
  const RECT& visible = area.visible;
  if (visible.right <= visible.left || visible.bottom <= visible.top)
    fail_step(step, "not visible: no part of the element is in the view off the scrollbars");
  return visible;
}

// The pointer goes to the centre of the target's visible area, then the
// left button goes down and up there.
void click_step(const Step& step) {
  RECT visible = visible_area(step);
  win::headless::click(step_window(), (visible.left + visible.right) / 2, (visible.top + visible.bottom) / 2);
}

// The left button goes down at the visible area's top-left corner, the
// pointer moves to its bottom-right one and the button goes up there.
void select_step(const Step& step) {
  RECT visible = visible_area(step);
  HWND window = step_window();
  win::headless::mouse_move(window, visible.left, visible.top);
  win::headless::mouse_down(window, win::headless::Button::Left, visible.left, visible.top);
  win::headless::mouse_move(window, visible.right - 1, visible.bottom - 1);
  win::headless::mouse_up(window, win::headless::Button::Left, visible.right - 1, visible.bottom - 1);
}

void shot_step(const Step& step) {
  if (player.shots.empty()) fail_step(step, "no --shots folder given");
  if (!win::headless::save_png(step_window(), player.shots + "/" + step.argument))
    fail_step(step, "the image could not be written");
}

// Runs one step. Answers false when the step is not finished yet (a wait
// that has time left).
bool run_step(const Step& step) {
  switch (step.kind) {
    case StepKind::Wait: {
      uint64_t now = win::headless::now();
      if (!player.waiting) {
        player.waiting = true;
        player.waitUntil = now + step.ms;
      }
      if (now >= player.waitUntil) {
        player.waiting = false;
        return true;
      }
      // Up to the next timer that falls due on the way, so that each one
      // ticks at its own time.
      std::optional<uint64_t> due = win::headless::next_timer_due();
      uint64_t to = due && *due > now && *due < player.waitUntil ? *due : player.waitUntil;
      win::headless::advance(DWORD(to - now));
      return false;
    }
    case StepKind::Key:
      focus_step_window();
      press_key(step.key);
      return true;
    case StepKind::Type:
      focus_step_window();
      win::headless::type_text(step.argument);
      return true;
    case StepKind::Expect:
      if (!holds_text(page_text(), step.argument)) {
        print_step_report(step);
        fail_step(step, "the page does not hold this text");
      }
      return true;
    case StepKind::ExpectCopied: {
      std::optional<std::string> copied = win::headless::clipboard_text();
      if (!copied || !holds_text(*copied, step.argument))
        fail_step(step, "the clipboard holds \"" + copied.value_or("") + "\"");
      return true;
    }
    case StepKind::Click:
      click_step(step);
      return true;
    case StepKind::Select:
      select_step(step);
      return true;
    case StepKind::Shot:
      shot_step(step);
      return true;
    case StepKind::AnswerOpen:
    case StepKind::AnswerSave:
      answer_dialog(step, step.argument);
      return true;
    case StepKind::CancelDialog:
      answer_dialog(step, std::nullopt);
      return true;
    case StepKind::Close:
      close_main_window();
      return true;
  }
  return true;
}

// Called whenever a message loop has no message left.
bool on_idle() {
  if (player.reportDue != nullptr) {
    print_step_report(*player.reportDue);
    player.reportDue = nullptr;
  }
  print_new_dialogs();
  uint64_t now = win::headless::now();
  std::optional<uint64_t> due = win::headless::next_timer_due();
  if (now > player.limitMs || (player.next >= player.steps.size() && due && *due > player.limitMs)) {
    if (!IsWindow(appWindowState.mainWindow)) return false;
    end_play("the clock passed the limit");
    player.limitMs = UINT64_MAX;  // once is enough
    return true;
  }
  if (player.next >= player.steps.size()) return false;
  const Step& step = player.steps[player.next];
  if (run_step(step)) {
    player.next++;
    player.reportDue = &step;
  }
  return true;
}

void on_stalled() {
  print_new_dialogs();
  end_play("nothing more can happen");
}

std::vector<Step> read_walkthrough(const RunOptions& options) {
  if (options.walkthrough.empty()) return {};
  std::ifstream in(options.walkthrough);
  if (!in) usage("cannot read the walkthrough " + options.walkthrough);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<WalkthroughError> errors;
  std::vector<Step> steps = parse_walkthrough(text.str(), options.gameDir, errors);
  for (const WalkthroughError& e : errors)
    std::fprintf(stderr, "kestro-run: %s:%d: %s\n", options.walkthrough.c_str(), e.line, e.message.c_str());
  if (!errors.empty()) std::exit(kStepFailedStatus);
  return steps;
}

}  // namespace

int main(int argc, char** argv) {
  RunOptions options = parse_options(argc, argv);
  player.steps = read_walkthrough(options);
  player.limitMs = options.limitMs;
  player.shots = options.shots;
  ScriptTraceOn = options.trace;
  dom::report_page_problems_always();

  std::string executable = options.gameDir + "/kestro";
  win::headless::init({options.screenWidth, options.screenHeight, executable});
  win::headless::set_idle_hook(on_idle);
  win::headless::set_stalled_hook(on_stalled);

  std::vector<std::string> words{executable};
  words.insert(words.end(), options.args.begin(), options.args.end());
  int status = WinMain(GetModuleHandleA(nullptr), 0, win::headless::set_program_words(words), SW_SHOWNORMAL);
  std::fflush(stdout);
  if (player.next < player.steps.size()) {
    const Step& step = player.steps[player.next];
    std::fprintf(stderr, "kestro-run: the game ended before walkthrough line %d: %s\n", step.line, step.text.c_str());
  }
  return status;
}
