#include "msgbase/bases/pcboard/pcboard_message.h"

#include <limits>

#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

using pcboard::FieldToStr;
using pcboard::kBlockSize;
using pcboard::StrToField;

constexpr std::string_view kExtendedHeaderMark = "\xFF@";
constexpr std::size_t kLongestName = 65;
constexpr std::size_t kLongestSubject = 72;

// Empty for a subject that fits the header.
std::string SubjectHeader(std::string_view subject) {
  if (subject.size() <= sizeof(PCBMsgRec::SubjField)) return {};
  PCBExtHdrRec extended;
  StrToField("SUBJECT", extended.Function);
  StrToField(subject, extended.Descript);
  return std::string(BytesOf(extended));
}

// Takes a line that follows the mark. False when it is not one of the extended headers that we know.
bool ApplyExtendedHeader(std::string_view line, TPCBoardMessage& message) {
  const auto valueOf = [line](std::string_view function, std::size_t limit) {
    return line.starts_with(function) ? std::optional(line.substr(function.size(), limit)) : std::nullopt;
  };
  if (auto subject = valueOf("SUBJECT:", kLongestSubject)) {
    if (subject->ends_with(PCBExtHdrRec().ExtStatus)) subject->remove_suffix(1);
    message.Subject = TrimmedRightView(*subject, {' '});
  } else if (const auto to = valueOf("TO:", kLongestName)) {
    message.ToName = *to;
  } else if (const auto from = valueOf("FROM:", kLongestName)) {
    message.FromName = *from;
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::size_t TPCBoardMessage::TextCapacity() const {
  constexpr std::size_t kTextBlocks = std::numeric_limits<decltype(PCBMsgRec::NumBlocks)>::max() - 1;
  return kTextBlocks * kBlockSize - SubjectHeader(Subject).size();
}

std::string MessageToBlocks(const TPCBoardMessage& message, std::int64_t number, const GVDateTime& moment) {
  const std::string subjectHeader = SubjectHeader(message.Subject);
  std::string text = ReplaceChar(subjectHeader + message.Text, '\r', pcboard::kLineEnd);
  const std::int64_t textBlocks = (std::ssize(text) + kBlockSize - 1) / kBlockSize;
  text.resize(textBlocks * kBlockSize, ' ');

  PCBMsgRec header{.Status = message.Status,
                   .MsgNumber = Mbf(number),
                   .RefNumber = Mbf(message.ReplyTo),
                   .NumBlocks = static_cast<std::uint8_t>(textBlocks + 1),
                   .ReplyDate = Mbf(message.ReplyDate),
                   .ReplyStatus = ' ',
                   .ActiveFlag = pcboard::kActive,
                   .EchoFlag = message.EchoFlag == 0 ? pcboard::kEchoed : message.EchoFlag,
                   .TagFlags = message.TagFlags};
  if (!subjectHeader.empty()) header.ExtHdrFlags = pcboard::kHasSubjectHeader;
  pcboard::DateTimeToFields(moment, header.Date, header.Time);
  header.ReplyTime.fill(' ');
  StrToField(UpperStr(message.ToName), header.ToField);
  StrToField(UpperStr(message.FromName), header.FromField);
  StrToField(message.Subject, header.SubjField);
  StrToChars(header.Password, message.Password);
  return Concat(BytesOf(header), text);
}

std::string BlocksToText(std::string_view blocks) {
  return ReplaceChar(TrimmedRightView(blocks, {' '}), pcboard::kLineEnd, '\r');
}

TPCBoardMessage ToMessage(const PCBMsgRec& header, std::string_view text) {
  TPCBoardMessage message{.MsgNum = header.MsgNumber.Value(),
                          .ReplyTo = header.RefNumber.Value(),
                          .FromName = FieldToStr(header.FromField),
                          .ToName = FieldToStr(header.ToField),
                          .Subject = FieldToStr(header.SubjField),
                          .MsgDateTime = pcboard::FieldsToDateTime(header.Date, header.Time),
                          .Status = header.Status,
                          .ActiveFlag = header.ActiveFlag,
                          .EchoFlag = header.EchoFlag,
                          .TagFlags = header.TagFlags,
                          .Password = FieldToStr(header.Password),
                          .ReplyDate = header.ReplyDate.Value(),
                          .ExtHdrFlags = header.ExtHdrFlags};
  for (std::size_t mark; (mark = text.find(kExtendedHeaderMark)) != text.npos;) {
    message.Text += text.substr(0, mark);
    text.remove_prefix(mark + kExtendedHeaderMark.size());
    std::string_view nextLines = text;
    if (ApplyExtendedHeader(SplitFirstWord(nextLines, '\r'), message)) {
      text = nextLines;
    } else {
      message.Text += kExtendedHeaderMark;
    }
  }
  message.Text += text;
  return message;
}

}  // namespace gorvan
