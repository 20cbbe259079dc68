; The answer to %STATUS. It shows no passwords, as netmail may be read on its way.
Your settings at @SYSTEMNAME (@AKATOUSE):

  Status              @SYSTEMSTATUS
  Groups              @AVAILGROUPS
  File attaches       @FILESTAT
  Other mail          @MAILSTAT
  TIC files           @TICMODE
  Packing             @PACKMODE (@COMPRESSION)
  Announcements       @TEMPLATE
  Notify lists        @NOTIFY
  Forwarded requests  @FORWARD
  Billing             @BILLING
@TEST(@BILLING,<>,No)
  Credit              @CREDIT (warning at @WARNLEVEL, stop at @STOPLEVEL)
@END
