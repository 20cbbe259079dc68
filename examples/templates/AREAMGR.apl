; The message-area robot's answer to %HELP.
Write a netmail to AreaMgr at @AKATOUSE, with your password as its subject
and one request on each line:

  +TAG  -TAG                  connect to, or disconnect from, a message area
  %+5  %-5                    the same for all of group 5
  %+ALL  %-ALL                the same for all there are
  %LIST                       list the areas that are open to you
  %QUERY                      list those that you are connected to
  %UNLINKED                   list the others
  %STATUS                     show your settings
  %PAUSE  %RESUME             stop everything for a while, and start again
  %NOTIFY ON|OFF              get the notify list, or not
  %COMPRESSION name           choose an archiver, such as ZIP
  %PASSWORD new               change the password of this robot
  %PKTPASSWORD new            change your packet password
  %HELP                       this text

Some of these may be switched off here. Ask @SYSOPNAME when in doubt.
