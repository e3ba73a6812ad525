import { DemandPanel } from './DemandPanel';

interface DemandCreateFormProps {
  title: string;
  onTitleChange: (title: string) => void;
  creating: boolean;
  msg: string;
  onCreate: () => void;
  onCancel: () => void;
}

/** The creation form: a title that may stay blank ("未命名需求"), create and cancel. */
export function DemandCreateForm({
  title,
  onTitleChange,
  creating,
  msg,
  onCreate,
  onCancel,
}: DemandCreateFormProps) {
  return (
    <DemandPanel
      testId="demand-create"
      heading="给需求起名"
      hint="标题可以留空，系统会用默认名「未命名需求」。"
    >
      <div className="row gap-s" style={{ flexWrap: 'wrap' }}>
        <input
          className="input"
          aria-label="需求标题"
          placeholder="例如：客户自助门户改版"
          style={{ maxWidth: 360 }}
          value={title}
          onChange={(event) => onTitleChange(event.target.value)}
        />
        <button type="button" className="btn btn-primary btn-sm" onClick={onCreate} disabled={creating}>
          {creating ? '创建中…' : '创建'}
        </button>
        <button type="button" className="btn btn-ghost btn-sm" onClick={onCancel}>
          取消
        </button>
      </div>
      {msg && <div style={{ color: 'var(--danger)', fontSize: 13, marginTop: 8 }}>{msg}</div>}
    </DemandPanel>
  );
}
