; Sent when a system's credit falls to its warning level.
Hello @MSGTO,

Your credit at @SYSTEMNAME is down to @CREDIT.
At @STOPLEVEL the files that you pay for will stop, so please top it up soon.

@SYSOPNAME
