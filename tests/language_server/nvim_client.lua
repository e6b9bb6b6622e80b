-- Neovim's own client on kettrow --lsp (nvim --headless), set up as the
-- modder sets it up, with editors/neovim/kettrow.lua: what a modder in
-- Neovim sees lands where it should. Run by run_editors.sh with MOD (a copy
-- of a fixture mod), EDITORS (the repository's editors/), KETTROW and
-- LANGUAGE ("ru" or "en") set.
local mod = os.getenv("MOD")
local russian = os.getenv("LANGUAGE") == "ru"
local failed = false
local function check(condition, what, got)
  print((condition and "ok   " or "FAIL ") .. "nvim: " .. what .. (condition and "" or ("\n     got " .. vim.inspect(got))))
  if not condition then failed = true end
end

vim.g.kettrow_command = {os.getenv("KETTROW"), "--lsp"}
dofile(os.getenv("EDITORS") .. "/neovim/kettrow.lua")
vim.cmd("edit " .. mod .. "/sys/combinations.inf")
local buf = vim.api.nvim_get_current_buf()
local uri = vim.uri_from_bufnr(buf)
vim.wait(10000, function() return next(vim.lsp.buf_get_clients(buf)) ~= nil end, 20)
local client = next(vim.lsp.buf_get_clients(buf))
check(client ~= nil and vim.bo[buf].fileencoding == "cp1251",
      "the set-up reads the file as Windows-1251 and starts kettrow for it", vim.bo[buf].fileencoding)
local encodings = vim.o.fileencodings
vim.cmd("edit " .. mod .. "/gfx/stone.bmp")
check(vim.o.fileencodings == encodings, "other files are read as before", vim.o.fileencodings)
vim.cmd("buffer " .. buf)

vim.wait(10000, function() return #vim.diagnostic.get(buf) > 0 end, 20)
local diagnostics = vim.diagnostic.get(buf)
local first = diagnostics[1] or {}
check(#diagnostics == 1 and first.lnum == 11 and first.col == 4 and first.end_col == 5
      and first.severity == vim.diagnostic.severity.WARN
      and first.message == (russian and "req=: нет предмета с id=9" or "req=: no item with id=9"),
      "the undefined item's diagnostic at its id", diagnostics)

-- A change typed in the buffer: Neovim sends it as an edit; the diagnostic
-- lands on the Cyrillic text, in the buffer's own columns (bytes).
vim.api.nvim_buf_set_lines(buf, 3, 3, false, {"req=Камень5"})
local function bentOnLine(line)
  for _, d in ipairs(vim.diagnostic.get(buf)) do
    if d.lnum == line and d.user_data.lsp.code == "number-bent" then return d end
  end
end
vim.wait(10000, function() return bentOnLine(3) ~= nil end, 20)
local bent = bentOnLine(3)
check(bent and bent.col == 4 and bent.end_col == 4 + #"Камень5"
      and bent.message == (russian and "id предмета в req=: «Камень5» читается как 5"
                                   or "item id in req=: 'Камень5' is read as 5"),
      "a typed line's problem at its Cyrillic text", bent)

local function request(method, params)
  local answers = vim.lsp.buf_request_sync(buf, method, params, 5000) or {}
  for _, answer in pairs(answers) do return answer.result end
end
local at = {textDocument = {uri = uri}, position = {line = 2, character = 4}}

local hover = request("textDocument/hover", at)
local text = hover and hover.contents and hover.contents.value or ""
check(text:find("**Камень** (id=1)", 1, true) and text:find("Обычный камень", 1, true),
      "hover names the item and its description", text)

local definition = request("textDocument/definition", at)
definition = definition and (definition.uri and definition or definition[1])
check(definition and vim.uri_to_fname(definition.uri) == mod .. "/sys/items.inf"
      and definition.range.start.line == 1 and definition.range.start.character == 3,
      "definition leads to the item's id= line", definition)

at.context = {includeDeclaration = false}
local references = request("textDocument/references", at) or {}
local lines = {}
for _, location in ipairs(references) do table.insert(lines, location.range.start.line) end
-- The line typed above moved the gen= naming it down by one.
check(vim.deep_equal(lines, {2, 13}), "references list each req= and gen= naming the item", references)

-- Completion by name: "Топ" typed after req= offers Топор, inserting its id.
vim.api.nvim_buf_set_lines(buf, 4, 4, false, {"req=Топ"})
vim.wait(5000, function() return #vim.diagnostic.get(buf) > 0 end, 20)
local completion = request("textDocument/completion",
  {textDocument = {uri = uri}, position = {line = 4, character = 7}}) or {}
local offered = completion.items or completion
local first = offered[1] or {}
check(first.label == "Топор" and first.textEdit and first.textEdit.newText == "3",
      "completion offers the item whose name begins with what was typed", offered)
if first.textEdit then
  vim.lsp.util.apply_text_edits({first.textEdit}, buf, "utf-16")
end
check(vim.api.nvim_buf_get_lines(buf, 4, 5, false)[1] == "req=3", "and its id goes in",
      vim.api.nvim_buf_get_lines(buf, 4, 5, false))

-- Rename item 1 from a req= naming it: its id= line in items.inf and every
-- mention change, as Neovim applies the workspace edit.
local edit = request("textDocument/rename",
  {textDocument = {uri = uri}, position = {line = 2, character = 4}, newName = "1500"})
check(edit and edit.changes, "rename answers with a workspace edit", edit)
if edit then
  vim.lsp.util.apply_workspace_edit(edit, "utf-16")
end
local items = vim.fn.bufnr(mod .. "/sys/items.inf")
check(items > 0 and vim.api.nvim_buf_get_lines(items, 1, 2, false)[1] == "id=1500"
      and vim.api.nvim_buf_get_lines(buf, 2, 3, false)[1] == "req=1500,2",
      "the rename changed the id= line and the req= naming it",
      {items > 0 and vim.api.nvim_buf_get_lines(items, 0, 3, false), vim.api.nvim_buf_get_lines(buf, 0, 16, false)})

if client then
  vim.lsp.stop_client(client)
  vim.wait(5000, function() return vim.lsp.client_is_stopped(client) end, 20)
end
vim.cmd(failed and "cquit 1" or "qall!")
