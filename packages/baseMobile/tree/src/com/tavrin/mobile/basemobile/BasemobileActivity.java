package com.tavrin.mobile.basemobile;

import org.apache.cordova.DroidGap;

public class BasemobileActivity extends DroidGap {
}
