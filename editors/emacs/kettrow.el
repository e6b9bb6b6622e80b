;;; kettrow.el --- Stranded II definition files with kettrow --lsp  -*- lexical-binding: t -*-

;; A Stranded II mod's definition files, sys/items*.inf and
;; sys/combinations*.inf in any letter case, in a mode of their own, read as
;; Windows-1251, with "kettrow --lsp" as their language server through eglot.
;; Load it from your init file: (load "/usr/share/kettrow/editors/kettrow.el")
;; Another command: (setq kettrow-command '("/path/to/kettrow" "--lsp"))
;; before loading it.

;;; Code:

(defvar kettrow-command '("kettrow" "--lsp")
  "The language server's command, and its arguments.")

(defconst kettrow-file-pattern
  (concat "/[Ss][Yy][Ss]/"
          "\\(?:[Ii][Tt][Ee][Mm][Ss]\\|[Cc][Oo][Mm][Bb][Ii][Nn][Aa][Tt][Ii][Oo][Nn][Ss]\\)"
          "[^/]*\\.[Ii][Nn][Ff]\\'")
  "The definition files of a mod.")

(define-derived-mode stranded2-inf-mode prog-mode "Stranded II"
  "A Stranded II mod's item and combination definitions."
  (setq-local comment-start "### "))

(add-to-list 'auto-mode-alist (cons kettrow-file-pattern 'stranded2-inf-mode))
;; The code page only; the line ends as the file has them.
(add-to-list 'file-coding-system-alist (cons kettrow-file-pattern 'windows-1251))

(with-eval-after-load 'eglot
  (add-to-list 'eglot-server-programs (cons 'stranded2-inf-mode kettrow-command)))
(add-hook 'stranded2-inf-mode-hook #'eglot-ensure)

(provide 'kettrow)
;;; kettrow.el ends here
