; The answer to %UNLINKED.
You are not connected to these file echoes (- not in your groups):

@AREABEGIN
@TEST(@POS(+*&,@ECHOSTAT),=,NIL)
  @ECHOSTAT @JUST(@FILEECHO,L,20) @ECHODESC
@END
@END

nor to these message areas:

@CONFBEGIN
@TEST(@POS(+*&,@ECHOSTAT),=,NIL)
  @ECHOSTAT @JUST(@CONFERENCE,L,20) @CONFDESC
@END
@END
