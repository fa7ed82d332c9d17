// Dialogs of the terrain model (srf and SRFsrf2000).
//
// Six dialogs: srfopen, triangulate, contours, mesh, showtin, volumes. The
// plug-in presets, reads, enables and binds the keyed tiles below by their
// keys; every dialog ends with OK ("accept"), Cancel ("cancel") and the
// message line "error", which the field checks fill and clear.
//
// Field texts: numbers are read with 15 characters, layer names with 31 and
// paths with 512 (terminator included), so the edit widths below only size
// the boxes.

srf_path : edit_box { edit_width = 40; }
srf_number : edit_box { edit_width = 12; }
srf_layer : edit_box { edit_width = 24; }
srf_browse : button { label = "Browse..."; fixed_width = true; }

srfopen : dialog {
  label = "Open Project";
  : boxed_column {
    label = "Project";
    : row {
      : srf_path { key = "point_file"; label = "Point file:"; }
      : srf_browse { key = "pfbrowse"; }
    }
  }
  ok_cancel;
  errtile;
}

triangulate : dialog {
  label = "Triangulate";
  : srf_path { key = "point_file"; label = "Point file:"; is_enabled = false; }
  : boxed_column {
    label = "Elevation range";
    : toggle { key = "uelev"; label = "Use only points within this elevation range"; }
    : row {
      : srf_number { key = "mine"; label = "Lowest elevation:"; }
      : srf_number { key = "maxe"; label = "Highest elevation:"; }
    }
  }
  : boxed_column {
    label = "Fault lines (breaklines)";
    : toggle { key = "ufaults"; label = "Use a fault line file"; }
    // The fault file's dimension comes from the project setting dimfaults;
    // these two only show it and are never read.
    : radio_row {
      : radio_button { key = "dim2"; label = "2D (plan only)"; }
      : radio_button { key = "dim3"; label = "3D (with elevations)"; value = "1"; }
    }
    : row {
      : srf_path { key = "fault_file"; label = "Fault file:"; }
      : srf_browse { key = "ffbrowse"; }
    }
  }
  : boxed_column {
    label = "Boundary and voids";
    : toggle { key = "ubound"; label = "Clip the triangles to a boundary/void file"; }
    : row {
      : srf_path { key = "bound_file"; label = "Boundary file:"; }
      : srf_browse { key = "bfbrowse"; }
    }
  }
  ok_cancel;
  errtile;
}

contours : dialog {
  label = "Contours";
  : boxed_column {
    label = "Elevations";
    : row {
      : srf_number { key = "start"; label = "First elevation:"; }
      : srf_number { key = "end"; label = "Last elevation:"; }
    }
    : row {
      : srf_number { key = "interval"; label = "Contour interval:"; }
      : srf_number { key = "iinterval"; label = "Index contour interval:"; }
    }
  }
  : boxed_row {
    label = "Polyline widths";
    : srf_number { key = "dcw"; label = "Contours:"; }
    : srf_number { key = "diw"; label = "Index contours:"; }
  }
  : boxed_column {
    label = "Layers";
    : srf_layer { key = "layer"; label = "Contour layer:"; }
    : srf_layer { key = "ilayer"; label = "Index contour layer:"; }
  }
  : boxed_radio_row {
    label = "Contour lines";
    : radio_button { key = "NoRounding"; label = "Straight between points"; value = "1"; }
    : radio_button { key = "SomeRounding"; label = "Smoothed"; }
  }
  ok_cancel;
  errtile;
}

mesh : dialog {
  label = "Grid Mesh";
  : boxed_column {
    label = "Grid";
    : srf_number { key = "dxi"; label = "Grid spacing:"; }
    : srf_number { key = "dzi"; label = "Vertical scale factor:"; }
    : srf_layer { key = "dmln"; label = "Mesh layer:"; }
  }
  : boxed_column {
    label = "Skirts";
    : toggle { key = "dsk"; label = "Draw skirts down to a base elevation"; }
    : srf_number { key = "dbe"; label = "Base elevation:"; }
  }
  ok_cancel;
  errtile;
}

showtin : dialog {
  label = "Show Triangulation";
  : srf_layer { key = "tinlayer"; label = "Layer for the triangles:"; }
  ok_cancel;
  errtile;
}

volumes : dialog {
  label = "Grid Volumes";
  : boxed_column {
    label = "Surfaces (a point file or its .tin file)";
    : row {
      : srf_path { key = "exist_tin"; label = "Existing surface:"; }
      : srf_browse { key = "esbrowse"; }
    }
    : row {
      : srf_path { key = "proposed_tin"; label = "Proposed surface:"; }
      : srf_browse { key = "psbrowse"; }
    }
  }
  : boxed_column {
    label = "Grid";
    : srf_number { key = "vol_intrvl"; label = "Grid cell size:"; }
    : srf_number { key = "compkt"; label = "Fill factor (compaction):"; }
    : toggle { key = "v_u_feet"; label = "Drawing units are feet (report cubic yards)"; value = "0"; }
  }
  ok_cancel;
  errtile;
}
