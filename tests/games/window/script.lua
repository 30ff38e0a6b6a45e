-- The window functions and display modes, on a 1366x768 screen.
local record = io.open("record.txt", "w")
local function rec(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
  record:write(table.concat(parts, " "), "\n")
  record:flush()
end

rec("at start", window.get())
window.set(10, 20)
rec("set(10, 20)", window.get())
window.set(5, 6, 1, 1)
rec("set(5, 6, 1, 1) keeps the size", window.get())
window.set()
rec("set()", window.get())
window.fullscreen(false, 100, 50, 800, 600)
rec("fullscreen(false, 100, 50, 800, 600)", window.get())
window.fullscreen(0)
rec("fullscreen(0) is full screen", window.get())
window.fullscreen()
rec("fullscreen() is framed, at least a third of the screen", window.get())

rec("get_screen_dms", window.get_screen_dms())
window.set_screen_dms(800, 600)
rec("set_screen_dms(800, 600)", window.get_screen_dms())
rec("window after it", window.get())
window.fullscreen(true)
rec("fullscreen(true) covers the new mode", window.get())
window.set_screen_dms(123, 45)
rec("an unknown mode changes nothing", window.get_screen_dms())
rec("but the window takes that size", window.get())
window.set_screen_dms(1366, 768)
rec("restored", window.get_screen_dms())

rec("reload gives", select("#", window.reload(1, 2)))
rec("sleep gives", select("#", sleep(0)), select("#", sleep(-5)), select("#", sleep(20)))
