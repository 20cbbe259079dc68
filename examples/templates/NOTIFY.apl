; The notify list: a system's settings, and the file echoes that are open to it.
Hello @MSGTO,

These are the settings of @MSGTOAKA at @SYSTEMNAME (@AKATOUSE):

  Status       @SYSTEMSTATUS
  Groups       @AVAILGROUPS
  TIC files    @TICMODE
  Packing      @PACKMODE (@COMPRESSION)

File echoes (+ you receive, * you may send, & both, - not in your groups):
@ASSIGN(HEADING,none)
@GROUPBEGIN
@AREABEGIN
; The group block runs for all 256 groups, so the heading waits for the group's first echo.
@TEST(@HEADING,<>,@GROUP)
@ASSIGN(HEADING,@GROUP)
@ALLOWBREAK

Group @GROUP: @GROUPNAME
@END
  @ECHOSTAT @JUST(@FILEECHO,L,20) @ECHODESC
@END
@END

Write to the file robot with %HELP in the text to learn how to change this.
