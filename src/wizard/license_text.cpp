// The licence agreement shown on the licence page.
#include "wizard/main_form.h"

namespace velmora {

// Supplies the agreement as one constant string, which the TfmMain constructor puts into the
// read-only memo mLicense. The string literal lives as long as the program, so the returned
// pointer stays valid and must not be freed or written through.
const char* licenseAgreementText() {
    // The adjacent literals are joined with nothing between them, so a piece that ends in
    // mid-sentence must carry its own trailing space: "the box " and "below" give "the box below".
    // A paragraph is one line without inner breaks, ended by "\r\n"; the separate "\r\n" pieces
    // make the blank lines between paragraphs.
    return "VELMORA 2006 STANDARD EDITION - END USER LICENCE AGREEMENT\r\n"
           "\r\n"
           "Please read this agreement carefully before installing the software. By ticking the box "
           "below and continuing the installation you agree to be bound by its terms.\r\n"
           "\r\n"
           "1. Grant of licence. Velmora Software grants you a non-exclusive, non-transferable "
           "licence to install and use one copy of Velmora 2006 Standard Edition (the Software) on "
           "the computers of a single clinic, for the management of that clinic's practice.\r\n"
           "\r\n"
           "2. Patient data. You are responsible for the lawful collection, storage and protection "
           "of the patient and practitioner information that you enter into the Software, and for "
           "keeping regular backups of the practice database.\r\n"
           "\r\n"
           "3. Restrictions. You may not rent, lease, sublicense, modify, reverse engineer, "
           "decompile or disassemble the Software, except as the law expressly permits.\r\n"
           "\r\n"
           "4. Updates. Updates supplied for the Software form part of it and are covered by this "
           "agreement.\r\n"
           "\r\n"
           "5. Warranty. The Software is supplied as is. To the extent the law permits, Velmora "
           "Software gives no warranty that it will be free of errors or meet your particular "
           "requirements, and is not liable for any loss of data, profits or business arising "
           "from its use.\r\n"
           "\r\n"
           "6. Termination. This licence ends if you fail to comply with its terms. On termination "
           "you must remove every copy of the Software from your computers.\r\n"
           "\r\n"
           "7. Governing law. This agreement is governed by the laws of the place where the "
           "licence was purchased.\r\n";
}

}  // namespace velmora
