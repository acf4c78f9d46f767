#include "platform/cadkit/dwg_header.h"

namespace cadkit {

namespace {

// Fixed-value helpers: the value goes out as given and is read into a local.
template <class IO> void B(IO& io, bool v) { io.b(v); }
template <class IO> void RC(IO& io, uint8_t v) { io.rc(v); }
template <class IO> void BS(IO& io, uint16_t v) { io.bs(v); }
template <class IO> void BL(IO& io, uint32_t v) { io.bl(v); }
template <class IO> void BD(IO& io, double v) { io.bd(v); }
template <class IO> void TV(IO& io, std::string v) { io.tv(v); }
template <class IO> void CMC(IO& io, int16_t v) { io.cmc(v); }
template <class IO> void BD3(IO& io, DwgPoint3 p) { io.bd3(p); }
template <class IO> void RD2(IO& io, DwgPoint3 p) { io.rd2(p); }
template <class IO> void Null(IO& io) {
  DwgHandleRef none{5, 0};
  io.h(none);
}

// One space's insertion base, extents, limits and user coordinate system.
template <class IO> void SpaceFields(IO& io) {
  const bool r2000 = io.version >= DwgVersion::R2000;
  BD3(io, {0, 0, 0});
  BD3(io, {1e20, 1e20, 1e20});
  BD3(io, {-1e20, -1e20, -1e20});
  RD2(io, {0, 0, 0});
  RD2(io, {12, 9, 0});
  BD(io, 0.0);
  BD3(io, {0, 0, 0});
  BD3(io, {1, 0, 0});
  BD3(io, {0, 1, 0});
  Null(io);  // named user coordinate system
  if (r2000) {
    Null(io);
    BS(io, 0);
    Null(io);
    for (int i = 0; i < 6; ++i) BD3(io, {0, 0, 0});
  }
}

template <class IO> void HeaderFields(IO& io, DwgHeader& h) {
  const bool r14 = io.version == DwgVersion::R14;
  const bool r2000 = io.version >= DwgVersion::R2000;
  const bool r2004 = io.version >= DwgVersion::R2004;
  BD(io, 412148564080.0);
  BD(io, 1.0), BD(io, 1.0), BD(io, 1.0);
  TV(io, "m"), TV(io, ""), TV(io, ""), TV(io, "");
  BL(io, 24), BL(io, 0);
  if (r14) BS(io, 0);
  if (!r2004) Null(io);  // current viewport entity header
  B(io, true), B(io, true);  // DIMASO, DIMSHO
  if (r14) B(io, false);     // DIMSAV
  B(io, false), B(io, false), B(io, true), B(io, true), B(io, false), B(io, true), B(io, false);
  if (r14) B(io, false);  // BLIPMODE
  if (r2004) B(io, false);
  B(io, true), B(io, false), B(io, false), B(io, false);  // USRTIMER, SKPOLY, ANGDIR, SPLFRAME
  if (r14) B(io, true), B(io, false);                     // ATTREQ, ATTDIA
  B(io, false), B(io, true);                              // MIRRTEXT, WORLDVIEW
  if (r14) B(io, false);                                  // WIREFRAME
  B(io, true), B(io, false), B(io, true);                 // TILEMODE, PLIMCHECK, VISRETAIN
  if (r14) B(io, true);                                   // DELOBJ
  B(io, false), B(io, false);                             // DISPSILH, PELLIPSE
  BS(io, 1);                                              // PROXYGRAPHICS
  if (r14) BS(io, 2);                                     // DRAGMODE
  BS(io, 3020);                                           // TREEDEPTH
  io.bs(h.lunits);
  BS(io, 4), BS(io, 0), BS(io, 0);  // LUPREC, AUNITS, AUPREC
  if (r14) BS(io, 0);               // OSMODE
  BS(io, 1);                        // ATTMODE
  if (r14) BS(io, 1);               // COORDS
  BS(io, 0);                        // PDMODE
  if (r14) BS(io, 1);               // PICKSTYLE
  if (r2004) BL(io, 0), BL(io, 0), BL(io, 0);
  for (int i = 0; i < 5; ++i) BS(io, 0);  // USERI1 to 5
  BS(io, 8), BS(io, 6), BS(io, 6), BS(io, 6), BS(io, 6), BS(io, 6), BS(io, 6);
  BS(io, 3), BS(io, 70), BS(io, 0), BS(io, 64), BS(io, 4), BS(io, 0), BS(io, 50);
  io.bd(h.ltscale);
  BD(io, 0.2), BD(io, 0.05), BD(io, 0.1), BD(io, 0.5), BD(io, 0.0), BD(io, 0.0), BD(io, 0.0),
      BD(io, 0.0);
  for (int i = 0; i < 5; ++i) BD(io, 0.0);  // USERR1 to 5
  for (int i = 0; i < 4; ++i) BD(io, 0.0);  // chamfers
  BD(io, 0.5), BD(io, 1.0), BD(io, 1.0);    // FACETRES, CMLSCALE, CELTSCALE
  TV(io, "acad");
  io.bl(h.createdDay), io.bl(h.createdMillis);
  io.bl(h.createdDay), io.bl(h.createdMillis);  // last update
  if (r2004) BL(io, 0), BL(io, 0), BL(io, 0);
  BL(io, 0), BL(io, 0), BL(io, 0), BL(io, 0);    // editing time, user timer
  CMC(io, 256);
  DwgHandleRef seed{0, h.handseed};
  io.h(seed);
  h.handseed = seed.value;
  io.h(h.currentLayer), io.h(h.textStyle), io.h(h.currentLinetype), io.h(h.dimStyle),
      io.h(h.mlineStyle);
  if (r2000) BD(io, 0.0);  // PSVPSCALE
  SpaceFields(io);         // paper space
  SpaceFields(io);         // model space
  if (r2000) TV(io, ""), TV(io, "");  // DIMPOST, DIMAPOST
  if (r14) {
    for (int i = 0; i < 11; ++i) B(io, i == 2 || i == 3);  // DIMTOL to DIMSOXD; DIMTIH, DIMTOH on
    RC(io, 2), RC(io, 0);                                   // DIMALTD, DIMZIN
    B(io, false), B(io, false);
    RC(io, 1), RC(io, 0), RC(io, 3);  // DIMTOLJ, DIMJUST, DIMFIT
    B(io, false);
    RC(io, 0), RC(io, 0), RC(io, 0), RC(io, 0);  // DIMTZIN, DIMALTZ, DIMALTTZ, DIMTAD
    BS(io, 2), BS(io, 0), BS(io, 4), BS(io, 4), BS(io, 2), BS(io, 2);
    io.h(h.textStyle);  // DIMTXSTY
  }
  BD(io, 1.0), BD(io, 0.18), BD(io, 0.0625), BD(io, 0.38), BD(io, 0.18);
  BD(io, 0.0), BD(io, 0.0), BD(io, 0.0), BD(io, 0.0);
  if (r2000) {
    for (int i = 0; i < 6; ++i) B(io, i == 2 || i == 3);  // DIMTOL to DIMSE2
    BS(io, 0), BS(io, 0), BS(io, 0);                       // DIMTAD, DIMZIN, DIMAZIN
  }
  BD(io, 0.18), BD(io, 0.09), BD(io, 0.0), BD(io, 25.4), BD(io, 1.0), BD(io, 0.0), BD(io, 1.0),
      BD(io, 0.09);
  if (r14) {
    for (int i = 0; i < 5; ++i) TV(io, "");  // DIMPOST, DIMAPOST, DIMBLK, DIMBLK1, DIMBLK2
  }
  if (r2000) {
    BD(io, 0.0), B(io, false), BS(io, 2), B(io, false), B(io, false), B(io, false), B(io, false);
  }
  CMC(io, 0), CMC(io, 0), CMC(io, 0);
  if (r2000) {
    BS(io, 0), BS(io, 4), BS(io, 4), BS(io, 2), BS(io, 2), BS(io, 0), BS(io, 0), BS(io, 2);
    BS(io, '.'), BS(io, 0), BS(io, 0);
    B(io, false), B(io, false);
    BS(io, 1), BS(io, 0), BS(io, 0), BS(io, 0);
    B(io, false);
    BS(io, 3);
    io.h(h.textStyle);  // DIMTXSTY
    Null(io), Null(io), Null(io), Null(io);
    BS(io, 0xFFFE), BS(io, 0xFFFE);  // DIMLWD, DIMLWE by block
  }
  io.h(h.blockControl), io.h(h.layerControl), io.h(h.styleControl), io.h(h.linetypeControl),
      io.h(h.viewControl), io.h(h.ucsControl), io.h(h.vportControl), io.h(h.appidControl),
      io.h(h.dimstyleControl);
  if (!r2004) io.h(h.vpEntityControl);
  io.h(h.groupDictionary), io.h(h.mlineStyleDictionary), io.h(h.namedObjects);
  if (r2000) {
    BS(io, 1), BS(io, 70);
    TV(io, ""), TV(io, "");
    io.h(h.layoutDictionary), io.h(h.plotSettingsDictionary), io.h(h.plotStyleDictionary);
    if (r2004) Null(io), Null(io);  // materials and colours dictionaries
    BL(io, 0x1D | 0x200 | 0x800 | 0x2000);  // lineweight by layer, not shown, long names
    BS(io, 0), BS(io, 0);                    // INSUNITS, CEPSNTYPE
    TV(io, "{00000000-0000-0000-0000-000000000000}"), TV(io, "{00000000-0000-0000-0000-000000000000}");
  }
  if (r2004) {
    RC(io, 127), RC(io, 7), RC(io, 1), RC(io, 0), RC(io, 2), RC(io, 0);  // SORTENTS to HALOGAP
    BS(io, 257), BS(io, 257);                                             // OBSCUREDCOLOR, INTERSECTIONCOLOR
    RC(io, 0), RC(io, 0);                                                 // OBSCUREDLTYPE, INTERSECTIONDISPLAY
    TV(io, "");                                                           // PROJECTNAME
  }
  io.h(h.paperSpace), io.h(h.modelSpace), io.h(h.byLayer), io.h(h.byBlock), io.h(h.continuous);
  for (int i = 0; i < 4; ++i) BS(io, 0);
}

}  // namespace

void WriteDwgHeaderFields(DwgBitWriter& w, DwgVersion version, DwgHeader header) {
  DwgFieldWriter io{w, version};
  HeaderFields(io, header);
}

DwgHeader ReadDwgHeaderFields(DwgBitReader& r, DwgVersion version) {
  DwgHeader header;
  DwgFieldReader io{r, version};
  HeaderFields(io, header);
  return header;
}

}  // namespace cadkit
