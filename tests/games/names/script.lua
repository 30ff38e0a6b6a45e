-- Published names and their kinds, and the arguments the game was given.
local record = io.open("record.txt", "w")
local function rec(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
  record:write(table.concat(parts, " "), "\n")
  record:flush()
end

rec("p", type(p), "print is p", print == p, "cls", type(cls), "sleep", type(sleep),
    "showmsg", type(showmsg))
for _, t in ipairs{
  {"timer", {"create", "kill"}},
  {"file", {"open", "save", "set_dir", "get_dir", "create_dir"}},
  {"window", {"get", "set", "fullscreen", "close", "reload", "get_scrollpos", "set_scrollpos",
              "get_screen_dms", "set_screen_dms", "scroll_to_view", "msg_def_text",
              "enum_elements", "element_parent", "get_element"}},
} do
  for _, name in ipairs(t[2]) do rec(t[1] .. "." .. name, type(_G[t[1]][name])) end
end
rec("window.handle", type(window.handle), window.handle > 0, window.handle % 1 == 0)

rec("#arguments", #arguments)
rec("arguments[1] is the executable beside the script", arguments[1] == file.get_dir() .. "/kestro")
for i = 2, #arguments do rec("arguments[" .. i .. "]", "[" .. arguments[i] .. "]") end

