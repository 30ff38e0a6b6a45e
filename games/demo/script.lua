-- Kestro's demo: a small quest of a few rooms, to show how a game is made.
-- The script draws each page with p(), and hears the player's clicks on the
-- page's links through OnBehaviorEvent (code 128: a link was followed).

local HYPERLINK_CLICK = 128

local style = [[
<style>
  body { font-family: serif; background: #f4ecd8; color: #2b2b2b; margin: 40px 60px; }
  h1 { color: #2b3a55; }
  a { color: #8a3b2b; }
  ul { list-style: none; padding: 0; }
  li { margin: 8px 0; }
</style>
]]

local rooms = {
  start = {
    title = "At the old lighthouse",
    text = "The wind is up and the door of the lighthouse stands open. A path runs down to the shore.",
    ways = { {"tower", "Climb the stairs"}, {"shore", "Walk down to the shore"} },
  },
  tower = {
    title = "The lamp room",
    text = "The great lamp is cold. Through the salted glass you see a boat drifting towards the rocks.",
    ways = { {"start", "Go back down"} },
  },
  shore = {
    title = "The shore",
    text = "Waves wash over the pebbles. Something glints between two rocks.",
    ways = { {"start", "Climb back to the lighthouse"} },
  },
}

local function show(name)
  local room = rooms[name]
  local links = {}
  for _, way in ipairs(room.ways) do
    links[#links + 1] = '<li><a href="#" id="' .. way[1] .. '">' .. way[2] .. '</a></li>'
  end
  p("<html><head>" .. style .. "</head><body><h1>" .. room.title .. "</h1><p>" .. room.text ..
    "</p><ul>" .. table.concat(links) .. "</ul></body></html>")
end

function OnBehaviorEvent(code, element)
  if code == HYPERLINK_CLICK and element and rooms[element.id] then
    show(element.id)
  end
  return 0
end

show("start")
