// A PPD queue's page sizes as IPP clients (phones, browsers, other systems' print dialogs) see
// them. CUPS offers such a client each *PageSize as a media size of its width and length alone,
// in hundredths of a millimetre (the *PaperDimension in points, rounded), and of two sizes whose
// widths and lengths both differ by less than 0.02 mm, and which both have margins or both have
// none (the *ImageableArea), it offers one only. A label page size so close to another one is a
// format that IPP clients cannot choose, although PPD clients list both.
#pragma once

#include <string>
#include <vector>

// A label page size that IPP clients cannot tell from another page size of the PPD.
struct IppLookalike {
  std::string id;     // the label page size's keyword, a custom label identifier
  std::string name;   // its translation, decoded
  std::string other;  // the keyword of the page size it cannot be told from
  int width = 0;      // the size both show, in hundredths of a millimetre
  int length = 0;
};

// Every label page size of `ppd` that has a lookalike, in the PPD's order, each with the first
// page size it cannot be told from. Page sizes without a readable *PaperDimension are none IPP
// clients see, and are passed over.
std::vector<IppLookalike> IppLookalikes(const std::string& ppd);
