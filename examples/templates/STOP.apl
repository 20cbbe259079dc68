; Sent when a system's credit falls to its stop level.
Hello @MSGTO,

Your credit at @SYSTEMNAME is down to @CREDIT.
The files that you pay for have stopped until it is above @STOPLEVEL again.

@SYSOPNAME
