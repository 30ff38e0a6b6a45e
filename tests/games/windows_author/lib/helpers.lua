-- Подключается через require "Lib.Helpers".
local helpers = {}
function helpers.page(body)
  return '<html><head><meta http-equiv="Content-Type" content="text/html; charset=windows-1251">' ..
         '<link rel="stylesheet" href="Styles\\Main.CSS"></head><body id="page">' .. body .. '</body></html>'
end
return helpers
