/*
 * Checks the rows built from validation messages and the text report made from such rows. The
 * first test sends messages through MessageRows() and reads the fields that come out. The second
 * fills TMessageRow by hand, so a change in that conversion cannot disturb the bytes expected from
 * MensagensTxt().
 */
#include <gtest/gtest.h>

#include "app/zelvano/MessageRows.h"
#include "xml/XmlMessage.h"

namespace zelvano::test {
namespace {

using vexa::xml::TXmlMessage;

TEST(MessageRowsTest, RowsCarryTheWholeTextTheCleanReasonAndTheTrimmedSource) {
  const std::string longReason(700, 'x');
  const TMessageList messages{TXmlMessage::Create(vexa::xml::mtError, "valor {ans:valor} inválido",
                                                  "  <ans:valor>1</ans:valor> ", 4, 7, 90),
                              TXmlMessage::Create(vexa::xml::mtWarning, longReason, {}, 0, 0, 0)};
  const std::vector<TMessageRow> rows = MessageRows(messages);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Id, 1);
  EXPECT_EQ(rows[0].MsgId, messages[0]->Id());
  // The braced part is taken out and nothing closes the gap: the space before it and the one after
  // it both stay, so two stand in a row.
  EXPECT_EQ(rows[0].Reason, "valor  inválido");
  EXPECT_EQ(rows[0].SrcText, "<ans:valor>1</ans:valor>");
  EXPECT_EQ(rows[0].Line, 4);
  EXPECT_FALSE(rows[0].HasSolvers);
  EXPECT_EQ(rows[1].Msg, longReason);  // never cut
}

TEST(MessageRowsTest, TextExportByteForByte) {
  const std::string equals(59, '=');
  const std::string dashes(59, '-');
  TMessageRow first;
  first.Id = 1;
  first.SrcText = "<ans:hash>x</ans:hash>";
  first.Msg = "a\r\nb";
  TMessageRow second;
  second.Id = 2;
  // A line break in Msg, \r\n or a bare \n, comes out as \r\n and 11 spaces, the width of
  // "DESCRIÇÃO: " in characters. A break at the very end does so too, which leaves a last line of
  // spaces.
  second.Msg = "fim\n";
  EXPECT_EQ(MensagensTxt("lote.xml", "4.01.00", {first, second}),
            equals + "\r\nRELATÓRIO DE MENSAGENS DE VALIDAÇÃO DE ARQUIVO XML TISS\r\n" + equals +
                "\r\n\r\nArquivo: lote.xml\r\n\r\nVersão TISS: 4.01.00\r\n\r\n"
                "Qtde de mensagens: 2\r\n"
                "\r\n" +
                dashes +
                "\r\n\r\nNo: 1\r\n\r\nTRECHO: <ans:hash>x</ans:hash>\r\n\r\n"
                "DESCRIÇÃO: a\r\n           b\r\n"
                "\r\n" +
                dashes +
                "\r\n\r\nNo: 2\r\n\r\nTRECHO: \r\n\r\n"
                "DESCRIÇÃO: fim\r\n           \r\n");
  // Without a TISS version there is neither the version line nor the empty line before it.
  EXPECT_EQ(MensagensTxt("x.xml", "", {}),
            equals + "\r\nRELATÓRIO DE MENSAGENS DE VALIDAÇÃO DE ARQUIVO XML TISS\r\n" + equals +
                "\r\n\r\nArquivo: x.xml\r\n\r\nQtde de mensagens: 0\r\n");
}

}  // namespace
}  // namespace zelvano::test
