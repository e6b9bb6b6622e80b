-- kettrow for Neovim (0.7 or later): a Stranded II mod's definition files,
-- sys/items*.inf and sys/combinations*.inf in any letter case, read as
-- Windows-1251, with "kettrow --lsp" as their language server, one for each
-- mod (the folder that holds sys). Put this file into
-- ~/.config/nvim/plugin/, or :luafile it from init.lua. Another command:
--   vim.g.kettrow_command = {"/path/to/kettrow", "--lsp"}
local patterns = {
  "*/[Ss][Yy][Ss]/[Ii][Tt][Ee][Mm][Ss]*.[Ii][Nn][Ff]",
  "*/[Ss][Yy][Ss]/[Cc][Oo][Mm][Bb][Ii][Nn][Aa][Tt][Ii][Oo][Nn][Ss]*.[Ii][Nn][Ff]",
}
local group = vim.api.nvim_create_augroup("kettrow", {clear = true})

-- 'fileencodings' is global: the code page only while such a file is read.
local saved
vim.api.nvim_create_autocmd("BufReadPre", {group = group, pattern = patterns, callback = function()
  saved = saved or vim.o.fileencodings
  vim.o.fileencodings = "cp1251"
end})

local clients = {}
vim.api.nvim_create_autocmd("BufReadPost", {group = group, pattern = patterns, callback = function(args)
  if saved then
    vim.o.fileencodings = saved
    saved = nil
  end
  local root = vim.fn.fnamemodify(args.file, ":p:h:h")
  local client = clients[root]
  if not client or vim.lsp.client_is_stopped(client) then
    client = vim.lsp.start_client({
      name = "kettrow",
      cmd = vim.g.kettrow_command or {"kettrow", "--lsp"},
      root_dir = root,
    })
    clients[root] = client
  end
  if client then
    vim.lsp.buf_attach_client(args.buf, client)
  end
end})
