/*
 * Turns the recorded places of one kind of finding into a bounded list of errors, taking positions
 * from the stored offsets and using the total count only for the closing summary.
 */
#include "xml/XmlRepeatedFindings.h"

#include <fmt/format.h>

#include "platform/PtBrDigits.h"

namespace vexa::xml {
namespace {

// {0} how many more, {1} how many are listed; singular and plural.
constexpr std::string_view kOneMore =
    "Além dos {1} caracteres já apontados, há mais {0} como eles daqui até o fim do arquivo, que "
    "não é apontado à parte: a mesma correção vale para ele.";
constexpr std::string_view kMore =
    "Além dos {1} caracteres já apontados, há mais {0} como eles daqui até o fim do arquivo, que "
    "não são apontados um a um: a mesma correção vale para todos.";

}  // namespace

std::vector<TXmlTextError> RepeatedFindings(TTextPositions& positions,
                                            const TRepeatedPlaces& places,
                                            const std::function<std::string(std::size_t)>& reasonAt,
                                            std::string_view mends) {
  const std::vector<std::size_t>& first = places.First();
  std::vector<TXmlTextError> findings;
  findings.reserve(first.size());
  // The second bound leaves out the extra offset that First may hold, which is kept for the
  // summary.
  for (std::size_t i = 0; i < first.size() && i < kListedRepeats; ++i) {
    findings.push_back(positions.ErrorAt(first[i], reasonAt(first[i])));
  }
  if (places.Count() > kListedRepeats) {
    // With 101 places this is 1 and the singular text is used; with 250 it is 150.
    const std::size_t more = places.Count() - kListedRepeats;
    // This index exists only if AddUnkept was called after First was full. The remedy is appended
    // after formatting, so braces in it stay literal.
    findings.push_back(positions.ErrorAt(first[kListedRepeats],
                                         fmt::format(fmt::runtime(more == 1 ? kOneMore : kMore),
                                                     platform::PtBrCount(more), kListedRepeats) +
                                             std::string(mends)));
  }
  return findings;
}

}  // namespace vexa::xml
