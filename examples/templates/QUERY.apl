; The answer to %QUERY.
You are connected to these file echoes (+ you receive, * you may send, & both):

@AREABEGIN
@TEST(@POS(+*&,@ECHOSTAT),<>,NIL)
  @ECHOSTAT @JUST(@FILEECHO,L,20) @ECHODESC
@END
@END

and to these message areas:

@CONFBEGIN
@TEST(@POS(+*&,@ECHOSTAT),<>,NIL)
  @ECHOSTAT @JUST(@CONFERENCE,L,20) @CONFDESC
@END
@END
@ASSIGN(WAITING,no)
@PENDINGBEGIN
@TEST(@WAITING,=,no)
@ASSIGN(WAITING,yes)

These have been asked of an uplink for you:

@END
    @JUST(@PFILEECHO,L,20) @PDATE  @PDESC
@END
