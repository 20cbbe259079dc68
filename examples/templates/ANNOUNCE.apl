; The netmail that goes with a forwarded file.
@FILTERANSI
A new file in @FILEECHO (@ECHODESC):

  File         @FILENAME
  Size         @FILESIZE bytes
  Date         @FILEDATE @FILETIME
  CRC-32       @FILECRC
  Origin       @FILEORIGIN
@TEST(@FILEREPLACE,<>,"")
  Replaces     @FILEREPLACE
@END
  Description  @JUST(@FILEDESC,L,60)
               @OVERFLOW
