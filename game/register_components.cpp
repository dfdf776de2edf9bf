/*
 * Fills the shared component registry with the game's component types. RegisterComponents first
 * lets the engine register its own types, then runs a one-time list that adds the game's types
 * group by group. Each entry is either concrete, for types a scene can create, or abstract, for
 * types that are only referred to. Fields such as those StatsPresenter reflects point at types
 * from several groups, so the list has to be complete before a scene using them is loaded.
 */
#include "game/register_components.h"

#include "engine/register_components.h"
#include "engine/scene/component_registry.h"
#include "game/ads/ad_banner.h"
#include "game/ads/ad_interstitial.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_reward.h"
#include "game/ads/ad_reward_support_date_time.h"
#include "game/ads/ad_unit_base.h"
#include "game/album/album_button_presenter.h"
#include "game/album/album_presenter.h"
#include "game/album/photo_model.h"
#include "game/album/photo_presenter.h"
#include "game/app/app.h"
#include "game/app/coin_patch.h"
#include "game/app/coin_presenter.h"
#include "game/app/footer_presenter.h"
#include "game/app/header_presenter.h"
#include "game/app/scene.h"
#include "game/app/setting_presenter.h"
#include "game/binding/action_bool_ad_unit_loaded.h"
#include "game/binding/action_bool_binding.h"
#include "game/binding/action_bool_component.h"
#include "game/binding/action_bool_date_time_now.h"
#include "game/binding/action_bool_timer.h"
#include "game/binding/action_float_binding.h"
#include "game/binding/action_int_binding.h"
#include "game/binding/action_string_binding.h"
#include "game/binding/binder_audio_mixer_float.h"
#include "game/binding/binder_audio_source_mute.h"
#include "game/binding/binder_audio_source_volume.h"
#include "game/binding/binder_behaviour_enable.h"
#include "game/binding/binder_button_group_radio_index.h"
#include "game/binding/binder_button_toggle.h"
#include "game/binding/binder_camera_field_of_view.h"
#include "game/binding/binder_color.h"
#include "game/binding/binder_color_list.h"
#include "game/binding/binder_node_active.h"
#include "game/binding/binder_setter_list.h"
#include "game/binding/binder_slider.h"
#include "game/binding/binder_slider_int.h"
#include "game/binding/binder_text.h"
#include "game/binding/binder_text_formattable.h"
#include "game/binding/binder_text_from_audio_source_clip_name.h"
#include "game/binding/binder_text_list.h"
#include "game/binding/binder_vibrate_mute.h"
#include "game/binding/binding_base.h"
#include "game/binding/binding_bounds.h"
#include "game/binding/binding_color.h"
#include "game/binding/binding_date_time.h"
#include "game/binding/binding_date_time_from_ad_reward.h"
#include "game/binding/binding_date_time_from_date_time.h"
#include "game/binding/binding_date_time_now.h"
#include "game/binding/binding_double.h"
#include "game/binding/binding_float.h"
#include "game/binding/binding_float_from_audio_source_volume.h"
#include "game/binding/binding_int.h"
#include "game/binding/binding_int_from_ad_reward.h"
#include "game/binding/binding_int_from_ad_reward_loaded.h"
#include "game/binding/binding_int_from_audio_source_mute.h"
#include "game/binding/binding_int_from_date_time_now.h"
#include "game/binding/binding_long.h"
#include "game/binding/binding_persist_date_time.h"
#include "game/binding/binding_persist_float.h"
#include "game/binding/binding_persist_int.h"
#include "game/binding/binding_persist_string.h"
#include "game/binding/binding_quaternion.h"
#include "game/binding/binding_rect.h"
#include "game/binding/binding_string.h"
#include "game/binding/binding_string_from_application_version.h"
#include "game/binding/binding_vector2.h"
#include "game/binding/binding_vector3.h"
#include "game/binding/binding_vector4.h"
#include "game/binding/comparator_date_time_now.h"
#include "game/binding/selector_behaviour.h"
#include "game/binding/selector_canvas.h"
#include "game/binding/selector_node.h"
#include "game/binding/setter_audio_clip.h"
#include "game/binding/setter_audio_source.h"
#include "game/binding/setter_base.h"
#include "game/binding/setter_binding_color.h"
#include "game/binding/setter_canvas_group.h"
#include "game/binding/setter_color.h"
#include "game/binding/setter_event.h"
#include "game/binding/setter_graphic.h"
#include "game/binding/setter_image.h"
#include "game/binding/setter_material_color.h"
#include "game/binding/setter_node.h"
#include "game/binding/setter_rect_transform.h"
#include "game/binding/setter_text.h"
#include "game/binding/setter_transform.h"
#include "game/binding/setter_tween_anchored_position.h"
#include "game/binding/setter_tween_canvas_group_alpha.h"
#include "game/binding/setter_tween_color.h"
#include "game/binding/setter_tween_color_alpha.h"
#include "game/binding/setter_tween_scale.h"
#include "game/binding/setter_update.h"
#include "game/binding/setter_vibrate.h"
#include "game/device/android_back_button.h"
#include "game/device/vibrate.h"
#include "game/localize/binding_string_language_list.h"
#include "game/localize/localize_placeholder.h"
#include "game/localize/localize_script.h"
#include "game/persistence/patch.h"
#include "game/persistence/prefs_int_encrypted.h"
#include "game/persistence/prefs_typed.h"
#include "game/puzzle/drag_piece.h"
#include "game/puzzle/stage_script.h"
#include "game/puzzle/game_presenter.h"
#include "game/puzzle/game_header_view.h"
#include "game/puzzle/ready_presenter.h"
#include "game/puzzle/pause_presenter.h"
#include "game/puzzle/finish_presenter.h"
#include "game/puzzle/navi_presenter.h"
#include "game/puzzle/layer_presenter.h"
#include "game/puzzle/wikipedia_button.h"
#include "game/app/menu_presenter.h"
#include "game/app/title_presenter.h"
#include "game/app/menu_button_presenter.h"
#include "game/puzzle/map_builder.h"
#include "game/puzzle/map_color_list.h"
#include "game/puzzle/map_piece_presenter.h"
#include "game/puzzle/map_presenter.h"
#include "game/puzzle/stock_piece_presenter.h"
#include "game/puzzle/stock_presenter.h"
#include "game/puzzle/stock_tab_presenter.h"
#include "game/records/rank_row_presenter.h"
#include "game/records/ranking_mode.h"
#include "game/records/ranking_name_check.h"
#include "game/records/ranking_name_editor.h"
#include "game/records/ranking_presenter.h"
#include "game/records/ranking_stage.h"
#include "game/records/ranking_view.h"
#include "game/records/report_presenter.h"
#include "game/records/report_ranking_group.h"
#include "game/records/report_ranking_view.h"
#include "game/records/result_presenter.h"
#include "game/records/share.h"
#include "game/records/stats_presenter.h"
#include "game/ui/auto_layout_canceller.h"
#include "game/ui/button_base.h"
#include "game/ui/button_group_radio.h"
#include "game/ui/canvas_transition.h"
#include "game/ui/copy_color.h"
#include "game/ui/copy_material_color.h"
#include "game/ui/dialog_presenter.h"
#include "game/ui/fps.h"
#include "game/ui/gradient.h"
#include "game/ui/rect_transform_locator_script.h"
#include "game/ui/rotate_text_script.h"
#include "game/ui/safe_area_canceller.h"
#include "game/ui/safe_area_script.h"
#include "game/ui/scroll_rect_hide_auto.h"
#include "game/ui/scroll_rect_optimized.h"
#include "game/ui/scroll_rect_original.h"
#include "game/ui/tap_cursor.h"
#include "game/ui/text_info.h"
#include "game/util/auto_activator.h"

// Every game component a scene file may name is listed here, by folder. A new component goes into
// its folder's group below (Register for a class scenes create, RegisterAbstract for a base that
// references name); an engine component goes into engine/register_components.cpp instead.

namespace game {

// Call this during start-up, before the first scene is loaded. Calling it again does not repeat
// the game's list, because the static below has already been initialised by then.
void RegisterComponents() {
    // Stands outside the one-time guard, so it runs on every call, and it runs before the game's
    // types are added. Game components refer to engine types, as StatsPresenter does with
    // engine::Text.
    engine::RegisterComponents();
    // The initialiser of a function-local static runs once, and the language makes other threads
    // wait for it to finish. Nothing called from inside this list may call RegisterComponents()
    // again, since re-entering the initialiser of a static is undefined behaviour. The flag itself
    // is never read for its value; it exists so that the lambda runs exactly once.
    static const bool done = [] {
        // Must stay a reference: the entries have to land in the one shared registry that
        // Instance() returns.
        engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
        // game/ads
        r.RegisterAbstract<AdUnitBase>();
        // AdUnitBase above is abstract, so a field can name it but a scene cannot create it. From
        // here to the end of the group the entries are types that a scene can create.
        r.Register<AdBanner>();
        r.Register<AdInterstitial>();
        r.Register<AdManager>();
        r.Register<AdReward>();
        r.Register<AdRewardSupport_DateTime>();
        // game/album
        r.Register<AlbumButtonPresenter>();
        // StatsPresenter holds a reference to this type to read the album's completion rate, so
        // the entry serves other panels as well as the album's own scene objects.
        r.Register<AlbumPresenter>();
        r.Register<PhotoModel>();
        r.Register<PhotoPresenter>();
        // game/app
        r.Register<App>();
        r.Register<CoinPatch>();
        r.Register<CoinPresenter>();
        r.Register<FooterPresenter>();
        r.Register<HeaderPresenter>();
        r.Register<MenuButtonPresenter>();
        r.Register<MenuPresenter>();
        r.Register<TitlePresenter>();
        // This is a component like the others, not a scene file: StatsPresenter calls Set on it to
        // switch to the ranking.
        r.Register<Scene>();
        r.Register<SettingPresenter>();
        // game/binding
        r.RegisterAbstract<BindingBase>();
        // One abstract entry per value type, from here to BindingVector4Base. Each has a plain
        // concrete partner further down, such as BindingBounds for BindingBoundsBase. A new value
        // type needs both entries: the base so that fields can refer to it, and the concrete one
        // so that scenes can create it.
        r.RegisterAbstract<BindingBoundsBase>();
        r.RegisterAbstract<BindingColorBase>();
        r.RegisterAbstract<BindingDateTimeBase>();
        r.RegisterAbstract<BindingDoubleBase>();
        r.RegisterAbstract<BindingFloatBase>();
        // StatsPresenter declares its four totals and its last-sent count through this base, so
        // the panel depends on Value() and SetValue() and not on where the number is kept.
        r.RegisterAbstract<BindingIntBase>();
        r.RegisterAbstract<BindingLongBase>();
        r.RegisterAbstract<BindingQuaternionBase>();
        r.RegisterAbstract<BindingRectBase>();
        r.RegisterAbstract<BindingStringBase>();
        r.RegisterAbstract<BindingVector2Base>();
        r.RegisterAbstract<BindingVector3Base>();
        r.RegisterAbstract<BindingVector4Base>();
        // Last of the abstract entries in this group. The concrete setters are listed much further
        // down, from SetterAudioClip to SetterVibrate.
        r.RegisterAbstract<SetterBase>();
        // From here the group holds concrete types in name order, with capital letters sorted
        // before the underscore. That is why BinderTextList comes before
        // BinderText_FromAudioSource_clip_name. Keeping to this order makes a missing or doubled
        // entry easy to spot.
        r.Register<ActionBool_AdUnit_Loaded>();
        r.Register<ActionBool_Binding>();
        r.Register<ActionBool_Component>();
        r.Register<ActionBool_DateTimeNow>();
        r.Register<ActionBool_Timer>();
        r.Register<ActionFloat_Binding>();
        r.Register<ActionInt_Binding>();
        r.Register<ActionString_Binding>();
        r.Register<BinderAudioMixer_float>();
        r.Register<BinderAudioSource_mute>();
        r.Register<BinderAudioSource_volume>();
        r.Register<BinderBehaviour_enable>();
        r.Register<BinderButtonGroupRadio_Index>();
        r.Register<BinderButton_Toggle>();
        r.Register<BinderCamera_fieldOfView>();
        r.Register<BinderColor>();
        r.Register<BinderColorList>();
        r.Register<BinderNode_active>();
        r.Register<BinderSetterList>();
        r.Register<BinderSlider>();
        r.Register<BinderSliderInt>();
        r.Register<BinderText>();
        r.Register<BinderTextFormattable>();
        r.Register<BinderTextList>();
        r.Register<BinderText_FromAudioSource_clip_name>();
        r.Register<BinderVibrate_mute>();
        // Concrete bindings start here. An underscore is part of the class name, so
        // BindingDateTime_Now and BindingDateTime are separate types with an entry each.
        r.Register<BindingBounds>();
        r.Register<BindingColor>();
        r.Register<BindingDateTime>();
        r.Register<BindingDateTime_FromAdReward>();
        r.Register<BindingDateTime_FromDateTime>();
        r.Register<BindingDateTime_Now>();
        r.Register<BindingDouble>();
        r.Register<BindingFloat>();
        r.Register<BindingFloat_FromAudioSource_volume>();
        // An entry covers exactly the type it names. Registering BindingIntBase does not bring in
        // the types that can stand behind it, so this one, the four BindingInt_ types below and
        // BindingPersistInt each need a line of their own.
        r.Register<BindingInt>();
        r.Register<BindingInt_FromAdReward>();
        r.Register<BindingInt_FromAdReward_Loaded>();
        r.Register<BindingInt_FromAudioSource_mute>();
        r.Register<BindingInt_FromDateTimeNow>();
        r.Register<BindingLong>();
        // Persisted bindings are listed for four value types only: date-time, float, int and
        // string. The other value types, such as long or colour, have no such entry, so a scene
        // cannot create a persisted binding for them from this list.
        r.Register<BindingPersistDateTime>();
        r.Register<BindingPersistFloat>();
        r.Register<BindingPersistInt>();
        r.Register<BindingPersistString>();
        r.Register<BindingQuaternion>();
        r.Register<BindingRect>();
        r.Register<BindingString>();
        r.Register<BindingString_FromApplication_version>();
        r.Register<BindingVector2>();
        r.Register<BindingVector3>();
        r.Register<BindingVector4>();
        r.Register<ComparatorDateTime_Now>();
        r.Register<SelectorBehaviour>();
        r.Register<SelectorCanvas>();
        r.Register<SelectorNode>();
        // The concrete setters start here. Fields that should accept different setters can refer
        // to SetterBase, while a scene has to name one of these.
        r.Register<SetterAudioClip>();
        r.Register<SetterAudioSource>();
        r.Register<SetterBindingColor>();
        r.Register<SetterCanvasGroup>();
        r.Register<SetterColor>();
        r.Register<SetterEvent>();
        r.Register<SetterGraphic>();
        r.Register<SetterImage>();
        r.Register<SetterMaterialColor>();
        r.Register<SetterNode>();
        r.Register<SetterRectTransform>();
        r.Register<SetterText>();
        r.Register<SetterTransform>();
        r.Register<SetterTweenAnchoredPosition>();
        r.Register<SetterTweenCanvasGroupAlpha>();
        r.Register<SetterTweenColor>();
        r.Register<SetterTweenColorAlpha>();
        r.Register<SetterTweenScale>();
        r.Register<SetterUpdate>();
        r.Register<SetterVibrate>();
        // game/device
        r.Register<AndroidBackButton>();
        // Separate from BinderVibrate_mute and SetterVibrate in the binding group: each of the
        // three is a type of its own, and removing one entry leaves the other two in place.
        r.Register<Vibrate>();
        // game/localize
        r.Register<BindingString_LanguageList>();
        // This group goes by the folder of the header and not by the class name, which is why
        // BindingString_LanguageList sits above and not among the other BindingString types.
        r.Register<LocalizePlaceholder>();
        r.Register<LocalizeScript>();
        // game/persistence
        r.RegisterAbstract<PrefsFloat>();
        // The four Prefs types are abstract here, so fields can refer to them but scenes cannot
        // create them. The only types a scene can create from this group are Patch and
        // PrefsIntEncrypted. A further stored type needs its own concrete entry, even when its
        // base is already listed.
        r.RegisterAbstract<PrefsInt>();
        r.RegisterAbstract<PrefsLong>();
        r.RegisterAbstract<PrefsString>();
        r.Register<Patch>();
        r.Register<PrefsIntEncrypted>();
        // game/puzzle
        r.Register<DragPiece>();
        r.Register<MapColorList>();
        r.Register<MapPiecePresenter>();
        r.Register<MapPresenter>();
        r.Register<StockPiecePresenter>();
        r.Register<StockPresenter>();
        r.Register<StockTabPresenter>();
        // Used well beyond the puzzle itself: StatsPresenter reads the display name, the number
        // and the weekly-ranking flag of a stage from this type.
        r.Register<StageScript>();
        r.Register<GamePresenter>();
        r.Register<GameHeaderView>();
        r.Register<ReadyPresenter>();
        r.Register<PausePresenter>();
        r.Register<FinishPresenter>();
        r.Register<NaviPresenter>();
        r.Register<LayerPresenter>();
        r.Register<WikipediaButton>();
        // game/records
        r.Register<RankRowPresenter>();
        r.Register<RankingMode>();
        r.Register<RankingNameCheck>();
        r.Register<RankingNameEditor>();
        // StatsPresenter passes its stage to this presenter before it switches to the ranking
        // scene, so both types have to be registered for the view button to have its target.
        r.Register<RankingPresenter>();
        r.Register<RankingStage>();
        r.Register<RankingView>();
        r.Register<ReportPresenter>();
        r.Register<ReportRankingGroup>();
        r.Register<ReportRankingView>();
        r.Register<ResultPresenter>();
        r.Register<Share>();
        // Its references reach into six of the groups: AlbumPresenter in album, Scene in app,
        // BindingIntBase in binding, StageScript in puzzle, RankingPresenter in records, and
        // ButtonBase and DialogPresenter in ui. Dropping one of those entries therefore concerns
        // this panel too, not just the group the entry stands in.
        r.Register<StatsPresenter>();
        // game/ui
        r.Register<AutoLayoutCanceller>();
        // Concrete in spite of its name, so a scene can create a ButtonBase directly.
        // StatsPresenter uses this type for both of its buttons.
        r.Register<ButtonBase>();
        r.Register<ButtonGroupRadio>();
        r.Register<CanvasTransition>();
        r.Register<CopyColor>();
        r.Register<CopyMaterialColor>();
        // Supplies the name entry that StatsPresenter opens before a send; the panel reads the
        // typed text back from it once the player confirms.
        r.Register<DialogPresenter>();
        r.Register<FPS>();
        r.Register<Gradient>();
        r.Register<RectTransformLocatorScript>();
        r.Register<RotateTextScript>();
        r.Register<SafeAreaCanceller>();
        r.Register<SafeAreaScript>();
        r.Register<ScrollRectHideAuto>();
        r.Register<ScrollRectOptimized>();
        r.Register<ScrollRectOriginal>();
        r.Register<MapBuilder>();
        r.Register<TapCursor>();
        r.Register<TextInfo>();
        // game/util
        r.Register<AutoActivator>();
        // The value only gives the static something to hold. If an entry throws before this point,
        // the static stays uninitialised and the next call runs the list again from the top.
        return true;
    }();
    (void)done;
}

}  // namespace game
