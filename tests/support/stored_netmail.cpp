/*
 * Turns the fields of a test netmail into the bytes of a *.MSG file.
 */
#include "support/stored_netmail.h"

#include "shared/text/concat.h"

namespace gorvan::test {

std::string StoredNetmail::Encoded() const {
  const auto node = [](const netaddress& address) { return Concat(address.Zone, ':', address.Net, '/', address.Node); };
  TMsgMessage message;
  message.Header.FromName = From;
  message.Header.ToName = To;
  message.Header.Subject = Subject;
  message.Header.DateTime = Date;
  message.Header.OrigNet = Orig.Net;
  message.Header.OrigNode = Orig.Node;
  message.Header.DestNet = Dest.Net;
  message.Header.DestNode = Dest.Node;
  message.Header.Attribute = Attributes;
  // The header fields set above carry net and node only, so zones travel in INTL, destination
  // first, and points in the lines below. The default addresses give "INTL 2:280/200 2:280/100".
  message.Text = Concat("\1INTL ", node(Dest), ' ', node(Orig), '\r');
  if (Orig.Point != 0) message.Text += Concat("\1FMPT ", Orig.Point, '\r');
  if (Dest.Point != 0) message.Text += Concat("\1TOPT ", Dest.Point, '\r');
  message.Text += Text;
  return EncodeMsgFile(message);
}

}  // namespace gorvan::test
