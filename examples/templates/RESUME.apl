; The answer to %RESUME.
Welcome back. Your areas at @SYSTEMNAME are being sent again.
