; A new-file report.
New files at @SYSTEMNAME (@AKATOUSE), @DAY @DAYNR @MONTH @YEAR
@AREABEGIN
@ALLOWBREAK

@FILEECHO: @ECHODESC
@JUST(-,L,78,-)
@FILEBEGIN
@FILTERANSI
; A name of more than 12 characters gets a line of its own.
@TEST(@COPY(@REQUESTNAME,13),<>,"")
@FILENAME
             @JUST(@FILESIZE,R,13) @JUST(@FILEDESC,L,51)
@ELSE
@JUST(@FILENAME,L,12) @JUST(@FILESIZE,R,13) @JUST(@FILEDESC,L,51)
@END
                           @OVERFLOW
@END
@BLOCKFILES file(s), @BLOCKBYTES bytes
@END

In all @TOTALFILES file(s), @TOTALBYTES bytes.
