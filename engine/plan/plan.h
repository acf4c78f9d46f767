#pragma once
// Plan drawing: every visible layer of the current document, drawn into the
// QPainter that the caller makes current.
