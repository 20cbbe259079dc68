; A bill. @FILECOST makes up the sum, and @BILLTOTAL takes the surcharge from the credit.
Invoice @INVOICENR of @DAYNR @MONTH @YEAR, from @SYSTEMNAME to @MSGTO (@MSGTOAKA)

@TEST(@BILLING,=,Membership)
Membership fee: @MEMBERSHIP
Credit before the fee: @CREDIT
@ELSE
@BILLBEGIN
@JUST(@FILEECHO,L,20) @JUST(@FILENAME,L,24) @JUST(@FILESIZE,R,13) @JUST(@FILECOST,R,10)
@END

@JUST(Subtotal,R,59) @JUST(@BILLSUBTOTAL,R,10)
@JUST(Surcharge,R,59) @JUST(@BILLADDPERC,R,10)
@JUST(Total,R,59) @JUST(@BILLTOTAL,R,10)

Credit left: @CREDIT
@END
