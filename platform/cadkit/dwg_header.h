#pragma once
// The header variables of DWG R14, 2000 and 2004 files, as one field list that both
// the writer and the reader walk (DwgHeaderFields), so the two directions
// cannot drift apart. Variables the kit does not keep are written with their
// usual defaults and read into throwaway locals; only their order matters.

#include <cstdint>
#include <string>

#include "platform/cadkit/dwg_bits.h"

namespace cadkit {

enum class DwgVersion { R12, R14, R2000, R2004 };

// The handles of the objects every drawing has, shared by the header variables,
// the writer and the reader.
struct DwgHeader {
  uint16_t lunits = 2;
  double ltscale = 1.0;
  uint32_t createdDay = 2451545, createdMillis = 0;  // Julian day and time of day
  uint64_t handseed = 0;
  DwgHandleRef currentLayer, textStyle, currentLinetype, dimStyle, mlineStyle;
  DwgHandleRef blockControl, layerControl, styleControl, linetypeControl, viewControl, ucsControl,
      vportControl, appidControl, dimstyleControl, vpEntityControl;
  DwgHandleRef groupDictionary, mlineStyleDictionary, namedObjects, layoutDictionary,
      plotSettingsDictionary, plotStyleDictionary;
  DwgHandleRef paperSpace, modelSpace, byLayer, byBlock, continuous;
};

// A field visitor: the writer's version writes each value, the reader's
// version reads into it.
struct DwgFieldWriter {
  DwgBitWriter& w;
  DwgVersion version;
  void b(bool& v) { w.B(v); }
  void rc(uint8_t& v) { w.RC(v); }
  void bs(uint16_t& v) { w.BS(v); }
  void bl(uint32_t& v) { w.BL(v); }
  void bd(double& v) { w.BD(v); }
  void rd(double& v) { w.RD(v); }
  void tv(std::string& v) { w.TV(v); }
  void h(DwgHandleRef& v) { w.H(v); }
  void cmc(int16_t& v) { version >= DwgVersion::R2004 ? w.FullCMC(v) : w.CMC(v); }
  void bd3(DwgPoint3& p) { w.BD(p.x), w.BD(p.y), w.BD(p.z); }
  void rd2(DwgPoint3& p) { w.RD(p.x), w.RD(p.y); }
};

struct DwgFieldReader {
  DwgBitReader& r;
  DwgVersion version;
  void b(bool& v) { v = r.B(); }
  void rc(uint8_t& v) { v = r.RC(); }
  void bs(uint16_t& v) { v = r.BS(); }
  void bl(uint32_t& v) { v = r.BL(); }
  void bd(double& v) { v = r.BD(); }
  void rd(double& v) { v = r.RD(); }
  void tv(std::string& v) { v = r.TV(); }
  void h(DwgHandleRef& v) { v = r.H(); }
  void cmc(int16_t& v) { v = version >= DwgVersion::R2004 ? r.FullCMC() : r.CMC(); }
  void bd3(DwgPoint3& p) { p = r.ThreeBD(); }
  void rd2(DwgPoint3& p) { p.x = r.RD(), p.y = r.RD(); }
};

void WriteDwgHeaderFields(DwgBitWriter& w, DwgVersion version, DwgHeader header);
DwgHeader ReadDwgHeaderFields(DwgBitReader& r, DwgVersion version);

}  // namespace cadkit
