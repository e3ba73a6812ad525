// The read-only, redacted mirror of the platform's main brain.
import type { OrgPublicMirror } from '../../api/orgMetrics';
import { Icons } from '../../frame/Icons';
import { FIGURE_UNAVAILABLE } from '../../frame/LoadFailedLine';
import { labelText, paragraphText } from './learningFormat';
import { percentText } from './learningText';
import { PanelTitle } from './PanelTitle';

export function OrgMetricsMirror({ mirror, failed }: { mirror: OrgPublicMirror | null; failed: boolean }) {
  return (
    <section className="od-panel glass" data-testid="od-mirror">
      <PanelTitle
        className="od-title"
        icon="Bot"
        size={16}
        text="主脑镜像"
        note="只读 · 脱敏 · 不影响本企业卡片"
      />
      {mirror ? (
        <MirrorFigures mirror={mirror} />
      ) : (
        <p className="muted">{failed ? '主脑镜像暂不可用' : '正在加载主脑镜像…'}</p>
      )}
    </section>
  );
}

function MirrorFigures({ mirror }: { mirror: OrgPublicMirror }) {
  const scopes = mirror.daa_scopes;
  return (
    <>
      {mirror.invalid_growth && (
        <div className="row gap-s od-warn">
          <Icons.Alert size={17} /> DAA 上涨但 Loop 闭环为 0——虚荣指标，需警惕
        </div>
      )}
      <div className="od-mirror">
        <MirrorStat value={scopes.agents} label="DAA · Agents" />
        <MirrorStat value={scopes.seats} label="DAA · Seats" />
        {scopes.executors !== undefined && <MirrorStat value={scopes.executors} label="DAA · Executors" />}
        <MirrorStat value={mirror.org_skills} label="组织技能" />
        <MirrorStat value={mirror.org_skills_reused} label="技能被复用" />
        <MirrorStat value={mirror.weekly_valid_tasks} label="本周有效任务" />
        <MirrorStat value={percentText(mirror.loop_closure_rate)} label="Loop 闭环率" />
      </div>
      <div className="row gap-s" style={{ flexWrap: 'wrap', fontSize: 12 }}>
        {mirror.estimate && <span className="badge badge-warn">估算口径</span>}
        {mirror.redacted && <span className="badge badge-info">已脱敏</span>}
        <span className="dim wrap-any">{`生成于 ${labelText(mirror.generated_at)}`}</span>
      </div>
      <p className="muted wrap-any" style={{ margin: 0, fontSize: 12.5 }}>
        {paragraphText(mirror.honesty)}
      </p>
    </>
  );
}

function MirrorStat({ value, label }: { value: number | string | undefined; label: string }) {
  return (
    <div className="od-mirror-stat" data-testid="od-mirror-stat">
      <b>{value ?? FIGURE_UNAVAILABLE}</b>
      <span>{label}</span>
    </div>
  );
}
