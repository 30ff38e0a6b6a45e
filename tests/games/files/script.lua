-- Folder functions and file dialogs, with game_dir set and unset.
local record = io.open("record.txt", "w")
local function rec(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
  record:write(table.concat(parts, " "), "\n")
  record:flush()
end

local base = file.get_dir()
rec("get_dir is the executable's folder", base .. "/kestro" == arguments[1])

file.create_dir("saves")
rec("create_dir of an existing folder gives", select("#", file.create_dir("saves")))
file.set_dir("saves")
rec("set_dir", file.get_dir() == base .. "/saves")
file.set_dir("no-such-folder")
rec("set_dir to a missing folder changes nothing", file.get_dir() == base .. "/saves")
file.set_dir()
rec("set_dir() changes nothing", file.get_dir() == base .. "/saves")
file.create_dir("missing/child")
file.set_dir("missing")
rec("create_dir makes only the last level", file.get_dir() == base .. "/saves")

-- Paths longer than 255 characters come back whole.
local deep = base .. "/" .. string.rep("d", 200) .. "/" .. string.rep("e", 200)
file.create_dir(base .. "/" .. string.rep("d", 200))
file.create_dir(deep)
file.set_dir(deep)
rec("a long current folder", file.get_dir() == deep, #file.get_dir() > 400)

game_dir = base
local filter = "Saved games|*.sav|All files|*.*|"
local name = file.open("Load a game", filter)
rec("open", name == base .. "/saves/one.sav", "back in game_dir", file.get_dir() == base)
rec("the filter text is left as it was", filter)

name = file.save("", "")
rec("save", name == base .. "/saves/two.sav", "back in game_dir", file.get_dir() == base)

name = file.open("Cancel me", "Text|*.txt")
rec("cancelled gives", "[" .. name .. "]", "back in game_dir", file.get_dir() == base)

name = file.open("A long name", "All|*.*")
rec("a long chosen path", name == deep .. "/long.sav")

game_dir = nil
name = file.save("No game_dir")
rec("without game_dir the dialog's folder stays", file.get_dir() == base .. "/saves")
