;;; emacs_client.el --- Emacs' eglot on kettrow --lsp  -*- lexical-binding: t -*-
;; Run by run_editors.sh (emacs --batch -Q -l emacs_client.el) with MOD (a
;; copy of a fixture mod), EDITORS (the repository's editors/), KETTROW and
;; LANGUAGE ("ru" or "en") set, Emacs set up as the modder sets it up, with
;; editors/emacs/kettrow.el: flymake shows the diagnostics and xref finds the
;; definition, as in a modder's Emacs.
(require 'package)
(add-to-list 'package-directory-list "/usr/share/emacs/site-lisp/elpa")
(package-initialize)
(require 'eglot)
(require 'xref)

(defvar kettrow-failed nil)
(defun kettrow-check (condition what got)
  (princ (format "%s emacs: %s%s\n" (if condition "ok  " "FAIL") what
                 (if condition "" (format "\n     got %S" got))))
  (unless condition (setq kettrow-failed t)))

(setq kettrow-command (list (getenv "KETTROW") "--lsp"))
(load (expand-file-name "emacs/kettrow.el" (getenv "EDITORS")))

(let* ((mod (getenv "MOD"))
       (russian (equal (getenv "LANGUAGE") "ru"))
       (buffer (find-file (expand-file-name "sys/combinations.inf" mod))))
  (with-current-buffer buffer
    (kettrow-check (and (eq major-mode 'stranded2-inf-mode)
                        (eq (coding-system-base buffer-file-coding-system) 'windows-1251))
                   "the set-up gives the file its mode and reads it as Windows-1251"
                   (list major-mode buffer-file-coding-system))
    ;; eglot-ensure waits for a command loop, which batch mode has not.
    (apply #'eglot (eglot--guess-contact))
    ;; So does flymake's first check.
    (flymake-start)
    (let ((deadline (+ (float-time) 20)))
      (while (and (< (float-time) deadline)
                  (not (and (eglot-current-server) (flymake-diagnostics))))
        (accept-process-output nil 0.05)))
    (let* ((diagnostics (flymake-diagnostics))
           (first (car diagnostics)))
      (kettrow-check
       (and (= (length diagnostics) 1)
            ;; eglot puts the source and the code before the message.
            (equal (flymake-diagnostic-text first)
                   (concat "kettrow [entry-item-undefined]: "
                           (if russian "req=: нет предмета с id=9" "req=: no item with id=9")))
            (equal (line-number-at-pos (flymake-diagnostic-beg first)) 12)
            (equal (save-excursion (goto-char (flymake-diagnostic-beg first)) (current-column)) 4)
            (eq (flymake-diagnostic-type first) 'eglot-warning))
       "flymake shows the undefined item at its id"
       (mapcar (lambda (d) (list (flymake-diagnostic-text d) (flymake-diagnostic-beg d))) diagnostics)))
    ;; On the 1 of "req=1,2": xref goes to the item's id= line.
    (goto-char (point-min))
    (forward-line 2)
    (forward-char 4)
    (let* ((items (xref-backend-definitions 'eglot (xref-backend-identifier-at-point 'eglot)))
           (location (and items (xref-item-location (car items)))))
      (kettrow-check
       (and location
            (equal (file-truename (xref-file-location-file location))
                   (file-truename (expand-file-name "sys/items.inf" mod)))
            (= (xref-file-location-line location) 2))
       "xref finds the item's definition"
       (and location (list (xref-file-location-file location) (xref-file-location-line location)))))
    (eglot-shutdown (eglot-current-server))))
(kill-emacs (if kettrow-failed 1 0))
