// The dialog of the host's test plug-in.
hosttest : dialog {
  label = "Host test";
  : edit_box { key = "value"; label = "Value:"; edit_width = 10; }
  : toggle { key = "use"; label = "Use the value"; }
  ok_cancel;
  errtile;
}
