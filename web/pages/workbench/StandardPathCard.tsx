import { Icons } from '../../frame/Icons';
import type { FreezeEligibility } from '../../state/workflowMetrics';
import { messageText } from './shortTexts';

export interface StandardPathCardProps {
  frozen: boolean;
  freezing: boolean;
  freezeMsg: string;
  gate: FreezeEligibility;
  onFreeze: () => void;
}

/** The done view's offer to freeze the finished loop as a standard path. */
export function StandardPathCard({ frozen, freezing, freezeMsg, gate, onFreeze }: StandardPathCardProps) {
  return (
    <section
      className={frozen ? 'wb-pathcard glass is-frozen' : 'wb-pathcard glass'}
      data-testid="standard-path-card"
    >
      <div className="pathcard-head">
        <span className="pathcard-icon">
          <Icons.Spark size={16} />
        </span>
        <div>
          <b>固化为标准路径</b>
          <div className="dim" style={{ fontSize: 12 }}>
            Looping 正反馈 · 下次同类任务直接推荐
          </div>
        </div>
      </div>
      <div className="dim">
        将本次已验证的做法沉淀为企业标准路径：后续同类任务访谈时自动推荐，形成「越用越聪明」的正循环。
      </div>
      {frozen ? (
        <div className="pathcard-done wrap-any">
          <Icons.Check size={15} /> {messageText(freezeMsg) || '已固化为标准路径'}
        </div>
      ) : (
        <>
          {!gate.eligible && (
            <div className="pathcard-warn">
              <Icons.Alert size={14} /> {gate.reason}——仅高质量路径可固化。
            </div>
          )}
          {freezeMsg && <div className="dim wrap-any">{messageText(freezeMsg)}</div>}
          <div>
            <button
              type="button"
              className="btn btn-sm btn-primary"
              disabled={!gate.eligible || freezing}
              onClick={onFreeze}
            >
              <Icons.Spark size={14} /> {freezing ? '固化中…' : '固化为标准路径'}
            </button>
          </div>
        </>
      )}
    </section>
  );
}
