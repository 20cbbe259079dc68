; The answer to %LIST.
The areas of @SYSTEMNAME (@AKATOUSE)
(+ you receive, * you may send, & both, - not in your groups)

    File echo            Files and KB a month
@AREABEGIN
  @ECHOSTAT @JUST(@FILEECHO,L,20) @JUST(@AVGFILES,R,6) @JUST(@AVGKB,R,6)  @ECHODESC
@END

    Message area
@CONFBEGIN
  @ECHOSTAT @JUST(@CONFERENCE,L,20) @CONFDESC
@END
