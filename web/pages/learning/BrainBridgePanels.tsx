// The two capability panels: the main brain's registered tools, each marked reusable on the desktop
// or internal, and the read-only allow-list the platform opens to the desktop.
import type { BrainCapabilities, BrainManifest, BrainTool } from '../../api/brain';
import { Icons } from '../../kit/Icons';
import { FIGURE_UNAVAILABLE, LoadFailedLine } from '../../kit/LoadFailedLine';
import { uniqueKeys } from '../../lib/rowKeys';
import { LABEL_LIMIT, paragraphText } from './learningFormat';
import { GRID_CELL } from './learningLayout';
import { OneLine } from '../../kit/OneLine';
import { PanelTitle } from './PanelTitle';

const UNAVAILABLE = '主脑能力清单暂不可用';
/** A long scope cuts before it narrows the tool's name and description to nothing. */
const SCOPE_BADGE = { maxWidth: '40%' };

const keysOf = (tools: BrainTool[]) => uniqueKeys(tools.map((tool) => tool.name));

export function BrainToolList(props: {
  manifest: BrainManifest | null;
  allowed: BrainTool[];
  loading: boolean;
}) {
  const { manifest, allowed, loading } = props;
  const allowedNames = new Set(allowed.map((tool) => tool.name));
  const tools = manifest?.ok ? manifest.tools : [];
  const keys = keysOf(tools);
  return (
    <section className="bb-panel glass" style={GRID_CELL} data-testid="bb-tools">
      <PanelTitle className="bb-title" icon="Layers" size={16} text="主脑已注册能力">
        <span className="badge badge-info" data-testid="bb-tool-count">
          {manifest?.ok ? tools.length : FIGURE_UNAVAILABLE}
        </span>
      </PanelTitle>
      <p className="dim" style={{ margin: 0, fontSize: 12 }}>
        来自主脑公开清单（/api/v1/mcp/manifest），经小澄枢后端脱敏后展示。主脑新增工具后点「同步」即可看见。
      </p>
      {loading ? (
        <div className="bb-loading">
          <span className="spinner" /> 正在读取主脑能力…
        </div>
      ) : manifest?.ok ? (
        tools.map((tool, i) => (
          <div key={keys[i]} className="bb-tool" data-testid="bb-tool">
            <div className="bb-tool-info">
              <OneLine limit={LABEL_LIMIT} as="b" style={{ display: 'block' }} text={tool.name} />
              <div className="dim wrap-any">{paragraphText(tool.description || tool.when_to_use || '—')}</div>
            </div>
            {tool.scope && (
              <OneLine limit={LABEL_LIMIT} className="badge" style={SCOPE_BADGE} text={tool.scope} />
            )}
            {allowedNames.has(tool.name) ? (
              <span className="badge badge-success">桌面可复用</span>
            ) : (
              <span className="badge badge-warn">主脑内部</span>
            )}
          </div>
        ))
      ) : (
        <div className="bb-empty muted">
          <Icons.Alert size={22} />
          <span className="wrap-any">{paragraphText(manifest?.reason || UNAVAILABLE)}</span>
          <small className="dim">桌面功能不受影响，可继续使用本地能力</small>
        </div>
      )}
    </section>
  );
}

export function BrainAllowList({ allowed, loading }: { allowed: BrainCapabilities; loading: boolean }) {
  const keys = keysOf(allowed.tools);
  return (
    <section className="bb-panel glass" style={GRID_CELL} data-testid="bb-allowed">
      <PanelTitle className="bb-title" icon="Check" size={16} text="桌面可复用白名单">
        <span className="badge badge-success">{allowed.ok ? allowed.tools.length : FIGURE_UNAVAILABLE}</span>
      </PanelTitle>
      <p className="dim" style={{ margin: 0, fontSize: 12 }}>
        仅只读能力对桌面开放；写操作（经验写入/知识维护/发布）需人审门禁，不在自动白名单。
      </p>
      {allowed.tools.map((tool, i) => (
        <div key={keys[i]} className="bb-cap" data-testid="bb-cap">
          <Icons.Check size={14} />
          <OneLine limit={LABEL_LIMIT} as="b" text={tool.name} />
          <OneLine limit={LABEL_LIMIT} className="dim spacer" text={tool.scope || '—'} />
          <span className="badge badge-success">只读</span>
        </div>
      ))}
      {allowed.tools.length === 0 && !loading && (
        <>
          <LoadFailedLine failed={!allowed.ok} />
          <p className="muted">暂无可复用能力</p>
        </>
      )}
      <div className="bb-boundary row gap-s">
        <Icons.Lock size={14} /> 安全边界：tenant_id 只从会话解析；主脑 key 不落前端；写操作一律经人审。
      </div>
    </section>
  );
}
