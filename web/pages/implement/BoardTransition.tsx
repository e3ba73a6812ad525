import { UNTITLED_DEMAND } from '../../api/demandRecords';
import { Icons } from '../../kit/Icons';
import { cutText } from '../../lib/cutText';
import { cardStyle, dimStyle } from './widgetStyles';

interface BoardTransitionProps {
  title: string;
  demandId: string;
  projectId: string;
  armed: boolean;
  countdown: number;
  onOpen: () => void;
  onStay: () => void;
}

/** The way on to the live board while the project runs, with the automatic jump's countdown. */
export function BoardTransition({
  title,
  demandId,
  projectId,
  armed,
  countdown,
  onOpen,
  onStay,
}: BoardTransitionProps) {
  return (
    <section
      className="card"
      data-testid="board-transition"
      style={{ ...cardStyle, borderColor: 'var(--brand-1)' }}
    >
      <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
        <Icons.Play size={18} />
        <b>正在为你执行 → 打开实时看板</b>
        <span className="badge badge-info">LIVE</span>
      </div>
      <div className="wrap-any" style={{ ...dimStyle, marginTop: 6 }}>
        已带上需求上下文：{cutText(title) || UNTITLED_DEMAND}
        {demandId && ` · 需求 ${cutText(demandId)}`} · 项目 <code>{cutText(projectId)}</code>
        。看板将显示「这是哪个需求」。
      </div>
      {armed && (
        <div style={{ marginTop: 6 }} data-testid="auto-jump-countdown">
          {countdown} 秒后自动打开实时看板；也可立即打开，或留在此页继续查看产物。
        </div>
      )}
      <div style={{ display: 'flex', gap: 8, marginTop: 10 }}>
        <button type="button" className="btn btn-primary btn-sm" onClick={onOpen}>
          打开实时看板 <Icons.Arrow size={14} />
        </button>
        {armed && (
          <button type="button" className="btn btn-sm" onClick={onStay}>
            留在此页（取消自动跳）
          </button>
        )}
      </div>
    </section>
  );
}
