-- The Keeper's Light: a short text quest that shows what a Kestro game can do.
--
-- The whole state of play sits in one table. Every page is drawn anew with
-- p(); the player is heard through OnBehaviorEvent: links carry the place to
-- go (or a menu command) in their href, buttons carry an action in their id.
-- The pages are UTF-8, which suits the player in a UTF-8 locale.

local state               -- the state of play; new_game() fills it
local framed = false      -- the window has a frame (else it fills the screen)
local mouse_held = false  -- a mouse button is down on the page

local CLOCK_TIMER = 1
local MINUTE_MS = 5000    -- one minute of game time, in real milliseconds

-- Event codes as OnBehaviorEvent receives them: a behavior event's own code,
-- a mouse event's command plus 1024.
local BUTTON_CLICK, HYPERLINK_CLICK = 0, 128
local MOUSE_UP, MOUSE_DOWN, MOUSE_DCLICK = 1024 + 3, 1024 + 4, 1024 + 5

game_dir = file.get_dir()  -- the file dialogs come back to this folder

local function new_game()
  state = {
    place = "shore",
    minutes = 0,        -- game time since 21:00
    keeper = "",        -- the name the player gave at the door
    has_key = false,
    door_open = false,
    lit_at = nil,       -- game time when the lamp was lit
  }
end

-- ---------------------------------------------------------------- pages

local function clock_text(minutes)
  return string.format("%02d:%02d", (21 + math.floor(minutes / 60)) % 24, minutes % 60)
end

-- The player's own words go into the page as text, never as markup.
local function escape(text)
  return (text:gsub("[&<>\"]", { ["&"] = "&amp;", ["<"] = "&lt;", [">"] = "&gt;", ['"'] = "&quot;" }))
end

local STYLE = [[
<style>
  body { font-family: Georgia, serif; background: #f4efe3; color: #2b2b2b; margin: 0; }
  #top { background: #1b2a49; color: #f4efe3; padding: 8px 16px;
         position: fixed; top: 0; left: 0; right: 0; }
  #top a { color: #ffe66d; margin-right: 14px; }
  #clock { float: right; font-family: monospace; font-size: 18px; }
  #page { margin: 0 auto; padding: 36px 0 16px; width: 640px; }
  h1 { color: #1b2a49; font-size: 26px; margin-bottom: 8px; }
  .choice { margin: 6px 0; }
  .choice a { color: #c0392b; }
  table.inv { border-collapse: collapse; margin-top: 18px; }
  table.inv td, table.inv th { border: 1px solid #b9a98b; padding: 3px 10px; }
  table.inv th { background: #e6dcc6; }
  button { margin: 4px 8px 4px 0; padding: 4px 12px; }
  .note { background: #fffbe6; border-left: 4px solid #d4a017; padding: 8px 12px; }
  .end { font-size: 20px; color: #1b2a49; }
</style>
]]

local function inventory()
  local rows
  if state.has_key then
    rows = '<tr><td><img src="img/key.png" width="24" height="24" alt=""></td><td>a brass key</td></tr>'
  else
    rows = '<tr><td colspan="2"><i>empty pockets</i></td></tr>'
  end
  return '<table class="inv"><tr><th colspan="2">You carry</th></tr>' .. rows .. '</table>'
end

-- The bar with the clock and the menu stays at the top of the window while
-- the page scrolls under it.
local function page(title, body)
  p('<!DOCTYPE html><html><head><meta charset="utf-8">' .. STYLE .. '</head><body>'
    .. '<div id="top"><span id="clock">' .. clock_text(state.minutes) .. '</span>'
    .. '<a href="#save">Save</a><a href="#load">Load</a>'
    .. '<a href="#window">' .. (framed and "Full screen" or "Window") .. '</a>'
    .. '<a href="#quit">Quit</a></div>'
    .. '<div id="page"><h1>' .. title .. '</h1>' .. body .. inventory() .. '</div>'
    .. '</body></html>')
end

local function choice(href, text)
  return '<p class="choice">&rarr; <a href="#' .. href .. '">' .. text .. '</a></p>'
end

local places = {}

function places.shore()
  page("The Shore", '<img src="img/lighthouse.png" width="320" height="200" alt="The lighthouse">'
    .. '<p>Night is falling over the bay. The lighthouse on the rock is dark, and the '
    .. 'fishing boats are still out. Someone has to light the lamp.</p>'
    .. choice("door", "Walk up the path to the lighthouse door"))
end

function places.door()
  local body
  if state.door_open then
    body = '<p>The heavy door stands open. Old Ilya, the last keeper, waves you in: '
      .. '<i>Come in, ' .. escape(state.keeper) .. '. My eyes are too weak for the stairs now.</i></p>'
    if not state.has_key then
      body = body .. '<p>Something glints by the doorstep.</p>'
        .. '<p><button id="take-key">Pick it up</button></p>'
    end
    body = body .. choice("stairs", "Go inside and climb the stairs")
  else
    body = '<p>The door is shut. A light moves behind the small window.</p>'
      .. '<p><button id="knock">Knock and answer</button></p>'
  end
  page("The Door", body .. choice("shore", "Back to the shore"))
end

function places.stairs()
  page("The Stairs", '<p>A spiral of iron steps winds up into the dark. On the wall hangs '
    .. 'a note in Ilya\'s hand:</p>'
    .. '<div class="note">Смотритель, не забудь: лампу зажигают на закате. '
    .. 'Ключ от фонаря — у двери.</div>'
    .. '<p><small>(Keeper, do not forget: the lamp is lit at sunset. '
    .. 'The key to the lantern is by the door.)</small></p>'
    .. choice("lamp", "Climb to the lamp room")
    .. choice("door", "Go back down"))
end

function places.lamp()
  local body
  if state.lit_at then
    body = '<p>The great lamp turns slowly and its beam sweeps the bay. Far out, '
      .. 'the boats turn for home.</p>'
      .. '<p class="end"><b>Well kept, ' .. escape(state.keeper) .. '.</b> You lit the lamp at '
      .. clock_text(state.lit_at) .. '. The end.</p>'
      .. '<p><button id="restart">Play again</button></p>'
  elseif state.has_key then
    body = '<p>The lantern case is locked, but the brass key fits.</p>'
      .. '<p><button id="light">Light the lamp</button></p>'
      .. choice("stairs", "Go back down")
  else
    body = '<p>The lantern case is locked. You need its key.</p>' .. choice("stairs", "Go back down")
  end
  page("The Lamp Room", body)
end

local function show()
  places[state.place]()
end

-- ---------------------------------------------------------------- messages

-- The popups have no frame of their own: the page draws one round the window.
local POPUP_STYLE = [[
<style>
  html { border: 2px solid #1b2a49; min-height: 100%; box-sizing: border-box; }
  body { font-family: Georgia, serif; background: #fffbe6; margin: 12px; }
  input { width: 220px; }
  .message { width: 340px; }
  .ask { white-space: nowrap; }
</style>
]]

-- A message in a popup of its own; Enter or the button closes it. The popup
-- takes the page's narrowest width, so the text is given one. Popups open
-- wider than they end up and with no height: the frame's min-height would
-- keep a starting height, and one that grows wider is drawn cut off.
local function tell(text)
  showmsg('<!DOCTYPE html><html><head><meta charset="utf-8">' .. POPUP_STYLE .. '</head><body>'
    .. '<p class="message">' .. text .. '</p><p><button>OK</button></p></body></html>',
    "The Keeper's Light", 480, 0, true)
end

-- The answer at the door: the INPUT shows the default, and window.msg_def_text
-- makes it the answer should the popup close before the field reports in.
local function ask_name()
  local default = state.keeper ~= "" and state.keeper or "Anna"
  window.msg_def_text(default)
  local answer = showmsg('<!DOCTYPE html><html><head><meta charset="utf-8">' .. POPUP_STYLE .. [[
</head><body>
<p class="ask">A voice behind the door: <i>Who goes there?</i></p>
<p><input type="text" NAME="INPUT" value="]] .. escape(default) .. [["></p>
<p><button>Answer</button> <button NAME="CANCEL">Stay silent</button></p>
</body></html>]], "The door", 480, 0, true)
  if answer ~= "" then
    state.keeper = answer
    state.door_open = true
  end
end

-- ---------------------------------------------------------------- saving

local SAVE_FILTER = "Saved games (*.sav)|*.sav|All files|*.*"
local SAVE_HEADER = "The Keeper's Light, saved game 1"

-- A saved game is a header line, then one "name=value" line a field.
local function save_text()
  return table.concat({SAVE_HEADER,
    "place=" .. state.place,
    "minutes=" .. state.minutes,
    "keeper=" .. state.keeper,
    "has_key=" .. tostring(state.has_key),
    "door_open=" .. tostring(state.door_open),
    "lit_at=" .. (state.lit_at or ""), ""}, "\n")
end

local function exists(path)
  local f = io.open(path, "rb")
  if f then f:close() end
  return f ~= nil
end

-- Writes a file so that no failure (a full disk, a folder that cannot be
-- written) costs the file as it was. The text goes to a temporary file
-- first, and every write and the close are checked: a full disk may only
-- show when the close writes out what was buffered. Then the old file
-- steps aside as a backup (rename refuses an existing target on Windows),
-- the new one takes its place, and the backup goes. Gives true, or nil
-- and the reason; on a failure the old file is where it was.
local function write_file_safely(path, text)
  local temporary, backup = path .. ".new", path .. ".bak"
  local f, reason = io.open(temporary, "wb")
  if not f then return nil, reason end
  local written, write_reason = f:write(text)
  local closed, close_reason = f:close()
  if not written or not closed then
    os.remove(temporary)
    return nil, write_reason or close_reason
  end
  local had_old = exists(path)
  if had_old then
    os.remove(backup)  -- one an earlier save left, whose file is in place
    local moved, move_reason = os.rename(path, backup)
    if not moved then
      os.remove(temporary)
      return nil, move_reason
    end
  end
  local placed, place_reason = os.rename(temporary, path)
  if not placed then
    if had_old then os.rename(backup, path) end
    os.remove(temporary)
    return nil, place_reason
  end
  if had_old then os.remove(backup) end
  return true
end

-- The reason Lua gives, without the file name it may start with.
local function why(reason)
  return escape((tostring(reason):gsub("^.*: ", "")))
end

local function save_game()
  local path = file.save("Save the game", SAVE_FILTER)
  if path == "" then return end
  if not path:find("%.sav$") then path = path .. ".sav" end
  local saved, reason = write_file_safely(path, save_text())
  if not saved then
    tell("Could not save the game to " .. escape(path) .. ": " .. why(reason)
      .. ". Any earlier save there is kept as it was.")
  end
end

-- The saved game in the file, or nil and the reason.
local function read_save(path)
  local f, reason = io.open(path, "r")
  if not f then return nil, reason end
  local fields = {}
  if f:read("*l") == SAVE_HEADER then
    for line in f:lines() do
      local name, value = line:match("^(%w[%w_]*)=(.*)$")
      if name then fields[name] = value end
    end
  end
  f:close()
  if not places[fields.place or ""] or not tonumber(fields.minutes) then
    return nil, "it is not a saved game of The Keeper's Light"
  end
  return {
    place = fields.place,
    minutes = tonumber(fields.minutes),
    keeper = fields.keeper or "",
    has_key = fields.has_key == "true",
    door_open = fields.door_open == "true",
    lit_at = tonumber(fields.lit_at or ""),
  }
end

-- A save that is missing may still be in its backup, when saving stopped
-- between moving the old save aside and putting the new one in place.
local function load_game()
  local path = file.open("Load a game", SAVE_FILTER)
  if path == "" then return end
  if not exists(path) and exists(path .. ".bak") then path = path .. ".bak" end
  local saved, reason = read_save(path)
  if not saved then
    tell("Could not load " .. escape(path) .. ": " .. why(reason) .. ".")
    return
  end
  state = saved
end

-- ---------------------------------------------------------------- actions

-- Full screen, or a framed window of two thirds of the screen in its middle.
local function toggle_window()
  framed = not framed
  if framed then
    local w, h = window.get_screen_dms()
    window.fullscreen(false, math.floor(w / 6), math.floor(h / 6),
                      math.floor(w * 2 / 3), math.floor(h * 2 / 3))
  else
    window.fullscreen(true)
  end
end

local actions = {
  knock = ask_name,
  ["take-key"] = function() state.has_key = true end,
  light = function() state.lit_at = state.minutes end,
  restart = new_game,
}

local menu = {
  save = save_game,
  load = load_game,
  window = toggle_window,
}

function OnBehaviorEvent(code, element)
  if code == MOUSE_DOWN or code == MOUSE_DCLICK then
    mouse_held = true
  elseif code == MOUSE_UP then
    mouse_held = false
  elseif code == HYPERLINK_CLICK and element.href then
    local where = element.href:match("^#(.+)$")
    if where == "quit" then
      window.close()
      return
    elseif menu[where] then
      menu[where]()
    elseif places[where] then
      state.place = where
    end
    show()
  elseif code == BUTTON_CLICK and actions[element.id] then
    actions[element.id]()
    show()
  end
end

-- ---------------------------------------------------------------- clock

function GetTimerDelay(id)
  return MINUTE_MS
end

-- The page is drawn anew for the clock where the player left it scrolled.
-- While a mouse button is down the page stays as it is, since a new page
-- would take away the button being pressed and the click with it; the
-- next tick or the click itself shows the time.
local function redraw_in_place()
  local x, y = window.get_scrollpos()
  show()
  window.set_scrollpos(x, y)
end

function OnTimer(id)
  if id ~= CLOCK_TIMER then return end
  state.minutes = state.minutes + 1
  if not mouse_held then
    redraw_in_place()
  end
end

-- The window is gone: stop the clock and touch no page.
function OnDestroy()
  timer.kill(CLOCK_TIMER)
end

-- An error in this script ends the game; the player reads why before it goes.
-- The clock stops first: its next tick would redraw the page, meet the error
-- again and end the game under the message.
function panicmessage(text)
  timer.kill(CLOCK_TIMER)
  tell("The Keeper's Light stopped on an error and will close:<br>" .. escape(text))
end

new_game()
show()
timer.create(MINUTE_MS, CLOCK_TIMER)
