-- Игра, написанная под Windows: пути через "\", имена файлов в другом
-- регистре, сохранение через io.open, шрифты Windows, тексты в windows-1251.
local record = io.open("record.txt", "w")
local function rec(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
  record:write(table.concat(parts, " "), "\n")
  record:flush()
end

game_dir = file.get_dir()
dofile("Data\\Texts.LUA")
rec("dofile Data\\Texts.LUA", texts ~= nil and texts.enter == "Войти")
local helpers = require("Lib.Helpers")
rec("require Lib.Helpers", type(helpers) == "table" and type(helpers.page) == "function")
rec("loadfile \\DATA\\texts.lua", type(loadfile("\\DATA\\texts.lua")) == "function")

-- Список комнат сохранён в Блокноте, со строками через "\r\n".
local rooms = {}
for line in io.lines("DATA\\Rooms.TXT") do rooms[#rooms + 1] = line end
rec("data file made on Windows, in text mode", #rooms, rooms[2] == "Кухня")

-- Сохранение: папка создаётся как Saves, дальше её зовут как придётся.
file.create_dir("Saves")
local save = io.open("\\saves\\Slot1.SAV", "w")
save:write("комната=прихожая\n", "ключ=да\n")
save:close()
local back = io.open("SAVES\\slot1.sav", "r")
rec("save read back", back ~= nil and back:read("*l") == "комната=прихожая")
if back then back:close() end
local lines = {}
for line in io.lines("saves\\SLOT1.sav") do lines[#lines + 1] = line end
rec("io.lines", #lines, lines[2] == "ключ=да")
rec("os.rename", os.rename("Saves\\slot1.sav", "SAVES\\Slot2.sav"))
rec("renamed", io.open("saves\\slot2.sav") ~= nil)
rec("os.remove", os.remove("SAVES\\SLOT2.SAV"))
file.set_dir("\\SAVES")
rec("set_dir \\SAVES", file.get_dir() == game_dir .. "/Saves")
file.set_dir(game_dir)

local checks = {}
local name_changes = 0
function OnElementEnum(t)
  checks[t.id] = t
end

local function width(t) return t.rect_right - t.rect_left end
local function height(t) return t.rect_bottom - t.rect_top end

local function check_page(el)
  local body = window.element_parent(el.handle, "body")
  window.enum_elements(body.handle, "#door, #drive, #verdana, #dejavu, #calibri, #carlito, #hall, #fixed, #one, #three, #m1, #m2, #m3, #name")
  local door = checks.door
  rec("image IMG\\Door.JPG with the border of Styles\\Main.CSS", width(door), height(door))
  rec("image C:\\Img\\DOOR.jpg", width(checks.drive), height(checks.drive))
  rec("Verdana as DejaVu Sans", width(checks.verdana) == width(checks.dejavu))
  rec("Calibri as Carlito", width(checks.calibri) == width(checks.carlito))
  rec("cp1251 text back from the page", checks.hall.value == texts.hall)
  rec("flow: horizontal with width: 1* and 3*", width(checks.fixed), width(checks.one), width(checks.three),
      "in one row", checks.one.rect_top == checks.fixed.rect_top and checks.three.rect_top == checks.fixed.rect_top)
  rec("flow: v-flow in two columns", checks.m3.rect_left - checks.m1.rect_left, checks.m2.rect_top - checks.m1.rect_top,
      "side by side", checks.m3.rect_top == checks.m1.rect_top)
  local name = checks.name
  rec("a div with behavior: edit typed into", name.value == "Иван", name.json_value == "Иван",
      "changes", name_changes)
  rec("a div with behavior: button clicked")
  p(helpers.page('<p id="done">' .. texts.done .. '</p>'))
end

function OnBehaviorEvent(code, el, target)
  -- The div that acts as a button sends a button's click, code 0.
  if el.id == "check" then
    if code == 0 then check_page(el) end
    return
  end
  -- The div that acts as an edit box reports each change of its text, code 4.
  if el.id == "name" then
    if code == 4 then name_changes = name_changes + 1 end
    return
  end
  if code ~= 128 then return end
  if el.id == "enter" then
    p(helpers.page(
      '<p id="hall">' .. texts.hall .. '</p>' ..
      '<p><img id="door" src="IMG\\Door.JPG"><img id="drive" src="C:\\Img\\DOOR.jpg"></p>' ..
      '<p><span id="verdana" style="font-family: Verdana">Проверка шрифта</span></p>' ..
      '<p><span id="dejavu" style="font-family: \'DejaVu Sans\'">Проверка шрифта</span></p>' ..
      '<p><span id="calibri" style="font-family: Calibri, sans-serif">Проверка шрифта</span></p>' ..
      '<p><span id="carlito" style="font-family: Carlito">Проверка шрифта</span></p>' ..
      '<div class="row"><div id="fixed" style="width: 200px">Слева</div>' ..
      '<div id="one" class="grow">Середина</div><div id="three" style="width: 3*">Справа</div></div>' ..
      '<div class="menu"><div id="m1"></div><div id="m2"></div><div id="m3"></div></div>' ..
      '<div id="name" style="behavior: edit; border: 1px solid #000"></div>' ..
      '<div id="check" style="behavior: button">' .. texts.check .. '</div>'))
  end
end

p(helpers.page('<h1>' .. texts.title .. '</h1><p><a id="enter" href="#enter">' .. texts.enter .. '</a></p>'))
