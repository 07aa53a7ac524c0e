// The values the view commands ask for and the zoom steps. Each value prompt
// asks again until the entry lies in its range; Cancel keeps the old value.
#pragma once

// Asks the float prompt (starting from *value) until the entry is above
// zero: 1 with *value set, 0 on Cancel with *value unchanged. Grid Size, Zoom
// Factor, Distance and Zoom Ratio all ask this way.
int ask_positive_value(const char* prompt, double* value);

// The working density of blob meshing in the perspective view: 1..32767.
bool persp_blob_density_accepted(long value);
// Asks "Persp. View Mesh Density" until the entry is accepted: 1 with
// *value set, 0 on Cancel with *value unchanged.
int ask_persp_blob_density(int* value);

// Zoom In (in 1) or Zoom Out: the zoom factor doubles or halves; in the
// camera view only the perspective zoom changes, the opposite way.
void zoom_step(double* zoom, double* zoomRatio, bool cameraView, bool in);
// Set Zoom to newZoom (above 0): in the camera view the perspective zoom is
// scaled by the old zoom over the new one and the zoom factor kept.
void zoom_set(double* zoom, double* zoomRatio, bool cameraView, double newZoom);
