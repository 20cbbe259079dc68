/*
 * Keeps a fixed table of template keywords and lets the operator pick one from a list. The picker
 * turns every table row into one padded line, in table order, and maps the chosen line number back
 * to the row. That link between line and row is by position alone, so both must have the same
 * order and count. The result points into the table itself, which is constant and lasts as long as
 * the program, so the caller may keep it and must not free it.
 */
#include "setup/templates/template_keywords.h"

#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "ui/lists/list_view.h"

namespace gorvan {
namespace {

constexpr int kKeywordHelpTopic = 43;
// Columns for the name with the blanks behind it. The longest names, such as "@clearoverflow",
// have 14 characters, which leaves 3 blanks; a name of 17 or more would run into the types.
constexpr std::size_t kNameWidth = 17;
// The longest entries, such as "1,2,3" and "<all>", have 5 characters, which leaves 4 blanks. The
// descriptions therefore start 17 + 9 = 26 columns into the line.
constexpr std::size_t kTypesWidth = 9;

// The rows appear in the list in this order, so a new keyword needs nothing but a row at the place
// where it should be shown. The second field is plain text for the operator: the picker shows it
// and does not filter by it. CursorOffset looks at the last character of the name: "@copy()" has 7
// characters and gives 6, between the parentheses, while "@day" gives 4, behind the name. The
// parentheses of a function must therefore be part of its name, and nothing may follow them.
constexpr TemplateKeyword kKeywords[] = {
    {"@msgto", "1,2,3", "To whom this message is addressed"},
    {"@msgtoaka", "1,2,3", "Address to which this message is sent"},
    {"@msgfrom", "1,2,3", "From whom this message is"},
    {"@msgsubject", "1,2,3", "Subject of this message"},
    {"@akatouse", "<all>", "Aka to use"},
    {"@systemname", "<all>", "Name of this system"},
    {"@sysopname", "<all>", "Name of the SysOp of this system"},
    {"@phoneline1", "<all>", "First phone number of this system"},
    {"@phoneline2", "<all>", "Second phone number of this system"},
    {"@phoneline3", "<all>", "Third phone number of this system"},
    {"@location", "<all>", "Location of this system"},
    {"@flags", "<all>", "Nodelist flags of this system"},
    {"@baud", "<all>", "Baud rate of this system"},
    {"@prgname", "<all>", "Program name"},
    {"@prgversion", "<all>", "GORVAN program version"},
    {"@daynr", "<all>", "Day of the month"},
    {"@dayofyear", "<all>", "Day of the year"},
    {"@day", "<all>", "Name of the day of the week"},
    {"@monthnr", "<all>", "Number of the month"},
    {"@month", "<all>", "Name of the month"},
    {"@year", "<all>", "Year, in four digits"},
    {"@hour", "<all>", "Current hour"},
    {"@min", "<all>", "Current minute"},
    {"@cookie", "<all>", "A random fortune cookie from COOKIE.DAT"},
    {"@filename", "2,3,4", "File name"},
    {"@filedesc", "2,3,4", "File description (see @overflow)"},
    {"@filesize", "2,3,4", "File size in bytes"},
    {"@filesizekb", "2,3,4", "File size in kilobytes"},
    {"@filecost", "2,3,4", "Cost of the file"},
    {"@filedate", "2,3,4", "File date"},
    {"@fileyear", "2,3,4", "Year of the file date"},
    {"@filemonth", "2,3,4", "Month of the file date"},
    {"@fileday", "2,3,4", "Day of the file date"},
    {"@filetime", "2,3,4", "File time (hh:mm:ss)"},
    {"@filehour", "2,3,4", "Hour of the file time"},
    {"@filemin", "2,3,4", "Minute of the file time"},
    {"@fileorigin", "2,3,4", "Address of the system that hatched the file"},
    {"@filefrom", "2,3,4", "Address from which the file was received"},
    {"@filecrc", "2,3,4", "CRC-32 of the file"},
    {"@filereplace", "2,3,4", "The file that this one replaces"},
    {"@filemagic", "2,3,4", "Magic name of the file"},
    {"@fileecho", "1,2,3", "Name of the fileecho"},
    {"@systems", "1", "Systems connected to this fileecho"},
    {"@destdir", "1", "Destination directory of this fileecho"},
    {"@passthru", "1,2", "Whether the fileecho is pass-through (Yes/No)"},
    {"@group", "1,2,3", "Group number"},
    {"@groupname", "1,2,3", "Group name"},
    {"@echodesc", "1,2,3", "Description of the fileecho"},
    {"@unitcost", "1,2,3", "Cost per unit in this fileecho"},
    {"@unitsize", "1,2,3", "Unit of cost (100kb, 1024kb or file)"},
    {"@raidlevel", "1", "RAID level of this fileecho"},
    {"@raidflags", "1", "RAID flags of this fileecho"},
    {"@blockbytes", "2,3,4", "Bytes in the current block"},
    {"@blockkb", "2,3,4", "Kilobytes in the current block"},
    {"@blockfiles", "2,3,4", "Number of files in the current block"},
    {"@totalbytes", "2,3,4", "Bytes in all blocks so far"},
    {"@totalkb", "2,3,4", "Kilobytes in all blocks so far"},
    {"@totalfiles", "2,3,4", "Number of files in all blocks so far"},
    {"@billsubtotal", "3", "Sum of the file costs on this bill"},
    {"@billaddperc", "3", "Amount that the percentage adds to this bill"},
    {"@billtotal", "3", "Total of this bill; charges the percentage"},
    {"@invoicenr", "3", "Invoice number"},
    {"@echostat", "3", "Access character (+,-,*,&, )"},
    {"@avgfiles", "3", "Average number of files per month"},
    {"@avgkb", "3", "Average kilobytes per month"},
    {"@echopassword", "1,2,3", "The node's fileecho password"},
    {"@mgrpassword", "1,2,3", "The node's AreaMgr password"},
    {"@availgroups", "1,2,3", "Groups available to the node"},
    {"@mailstat", "1,2,3", "Status of other mail to the node"},
    {"@filestat", "1,2,3", "Status of file attaches to the node"},
    {"@ticmode", "1,2,3", "Kind of TIC file that the node gets"},
    {"@packmode", "1,2,3", "What is packed for the node"},
    {"@template", "1,2,3", "Whether the node gets announcements (Yes/No)"},
    {"@notify", "1,2,3", "Whether the node gets notify lists (Yes/No)"},
    {"@forward", "1,2,3", "Whether its requests are forwarded (Yes/No)"},
    {"@autoadd", "1,2,3", "Whether the node may add fileechos (Yes/No)"},
    {"@remote", "1,2,3", "Whether it may do remote maintenance (Yes/No)"},
    {"@compression", "1,2,3", "The node's compression type"},
    {"@billing", "1,2,3", "Whether the node is billed (Yes/No/Membership)"},
    {"@billgroups", "1,2,3", "Groups for which the node is billed"},
    {"@credit", "1,2,3", "The node's credit"},
    {"@warnlevel", "1,2,3", "Credit at which the node is warned"},
    {"@stoplevel", "1,2,3", "Credit at which no more files are sent"},
    {"@addpercent", "1,2,3", "Percentage added to the node's bill"},
    {"@membership", "1,2,3", "The node's membership fee"},
    {"@requestname", "4", "The name that was requested"},
    {"@requesterr", "4", "The reason why the file request was unsuccessful"},
    {"@downtime", "4", "Estimated download time in minutes"},
    {"@rpflimit", "4", "Limit on the number of files"},
    {"@rpslimit", "4", "Size limit in kilobytes"},
    {"@rptlimit", "4", "Download time limit in minutes"},
    {"@remotemailer", "4", "Name of the requester's mailer"},
    {"@remoteserial", "4", "Serial number of the requester's mailer"},
    {"@remoteversion", "4", "Version of the requester's mailer"},
    {"@sessiontype", "4", "Session type (SECURE, UNSECURE or UNLISTED)"},
    {"@connectspeed", "4", "Connect speed of the session"},
    {"@allowbreak", "<all>", "A long message may be split here"},
    {"@forcebreak", "<all>", "Start a new message here"},
    {"@groupbegin", "1", "Begin a loop structured by group"},
    {"@areabegin", "1,2,3", "Begin a loop structured by area"},
    {"@filebegin", "2,3,4", "Begin a loop structured by file"},
    {"@billbegin", "3", "Begin a loop over the files on a bill"},
    {"@requestbegin", "4", "Begin a loop over the unsuccessful requests"},
    {"@end", "1,2,3", "End a loop"},
    {"@else", "<all>", "Begin the other branch of a @test"},
    {"@just()", "<fun>", "@just(@id, [L|R], Size [,PadChar] [,R])"},
    {"@center()", "<fun>", "@center(@id ,Size [,PadChar] [,R])"},
    {"@copy()", "<fun>", "@copy(@id, begin [,num] [,R])"},
    {"@overflow", "<all>", "The text that did not fit, line by line"},
    {"@clearoverflow", "<all>", "Drop the text that did not fit"},
    {"@test()", "<fun>", "@test(@id,[=|<>|<|>],value) ... @else ... @end"},
    {"@assign()", "<fun>", "@assign(name,value)"},
    {"@add()", "<fun>", "@add(name,value)"},
    {"@sub()", "<fun>", "@sub(name,value)"},
    {"@include()", "<fun>", "@include([d:]\\path\\filename.ext)"},
    {"@filterdesc", "2,3,4", "Drop control and high characters from @filedesc"},
    {"@filtercr", "2,3,4", "Make one line of @filedesc"},
    {"@filteransi", "2,3,4", "Drop ANSI sequences from @filedesc"},
    {"@setoflimit()", "<fun>", "@setoflimit(lines), the most that @overflow gives"},
    {"@pos()", "<fun>", "@pos(@id,text), from 0, or NIL"},
    {"@len()", "<fun>", "@len(@id)"},
    {"@nomsgoutput", "<all>", "Do not post this message"},
    {"@openoutput()", "<fun>", "@openoutput(filename,[REWRITE|APPEND])"},
    {"@closeoutput", "<all>", "Close the file of @openoutput"},
};

}  // namespace

// Builds the list anew at each call and starts on its first row, so the last pick is not
// remembered. It is not told which kind of template is being edited, so the operator sees all
// keywords and has to go by the type column.
const TemplateKeyword* PickTemplateKeyword(DialogKit& kit) {
  ViewMgrOBJ list(kit, "KeyWords", 70);
  // One leading blank and then the widths of the columns: "Type" stands at 1 + 17 = 18 and
  // "Description" at 1 + 17 + 9 = 27, counted from 0. A change of kNameWidth or kTypesWidth has to
  // be repeated here by hand.
  list.ColumnHeader = " KeyWord          Type     Description";
  list.HideNumbers = true;
  // The test of the entry below relies on this: 0 can stand for Esc because the lines count from
  // 1.
  list.EscReturnsZero = true;
  list.SetHelpTopic(kKeywordHelpTopic);
  // No row may be skipped and no other line added here, as entry 4 must be the fourth row,
  // "@msgsubject".
  for (const TemplateKeyword& keyword : kKeywords) {
    list.AddLine(Concat(PadRight(keyword.Name, kNameWidth), PadRight(keyword.Types, kTypesWidth), keyword.Description));
  }
  const int entry = list.Run(1);
  // Lines count from 1 and rows from 0: entry 1 gives kKeywords[0], "@msgto". Entry 0 has to be
  // sorted out first, since it would point before the table.
  return entry != 0 ? &kKeywords[entry - 1] : nullptr;
}

}  // namespace gorvan
