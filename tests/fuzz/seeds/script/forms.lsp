; quoting, dotted pairs, strings with escapes, user functions
(setq a '(1 2.5 "x\"y" (b . 3) nil t))
(defun twice (x / y) (setq y (* 2 x)) y)
(twice (nth 1 a))
(cons 'k (car (cdr (cdr (cdr a)))))
(strcat "ZT" (itoa (+ 40 2)) "\n")
(if (and (> 3 2) (not nil)) (progn (princ "yes") (prin1 a)) (print 'no))
(atof "12.5e3") (atoi "-17") (length a) (/ 7 2) (/ 7.0 2) (- 5) (= "a" "a")
