; The report on a file request.
Hello @MSGTO,

Thank you for your request at @SYSTEMNAME (@AKATOUSE).

@FILEBEGIN
@FILTERANSI
Sent      @FILENAME, @FILESIZE bytes
          @JUST(@FILEDESC,L,60)
          @OVERFLOW
@END
@REQUESTBEGIN
Not sent  @REQUESTNAME: @REQUESTERR
@END

@TOTALFILES file(s), @TOTALBYTES bytes.
