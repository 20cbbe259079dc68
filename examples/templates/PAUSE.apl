; The answer to %PAUSE.
Your areas at @SYSTEMNAME are paused. Send %RESUME to receive them again.
